#pragma once
#include <string>
#include <vector>

class QIODevice;

// Writes the pages of the given PDF files, in order, as one PDF to out. Streams are
// copied as they are, never decoded and compressed again.
void JoinPdfs(const std::vector<std::string>& parts, QIODevice& out);
