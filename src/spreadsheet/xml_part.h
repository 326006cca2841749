#pragma once
#include <QXmlStreamReader>
#include <cstdint>
#include <functional>
#include <string>

class ZipParts;

// Parses a part's XML as it unpacks, never holding the whole part: on sees each token with
// the reader standing on it, and returns false once it has what it wants. Throws AppError
// naming the file and the part for XML that is not well-formed or ends early.
void ParseXmlPart(const ZipParts& zip, const std::string& name, const std::string& part, std::uint64_t most,
                  const std::function<bool(const QXmlStreamReader&)>& on);
