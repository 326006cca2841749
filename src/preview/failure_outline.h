#pragma once
#include <QRect>
#include <QWidget>
#include <vector>

// Red outlines over the preview's page area, around the labels that failed to read back.
// It lies over the page on screen only: nothing of it reaches a page, a printer or a file.
class FailureOutline : public QWidget {
public:
    explicit FailureOutline(QWidget* pageArea);

    // Outlines in the page area's pixels; `current` is drawn heavier (-1: none).
    void SetOutlines(std::vector<QRect> outlines, int current);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QRect> outlines_;
    int current_ = -1;
};
