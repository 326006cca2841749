#pragma once
#include <QWidget>
#include <QRect>
#include <memory>
#include <vector>

class PagePicture;

// The page area of the preview: the page on display, scale pixels a millimetre.
class TPrinterClient : public QWidget {
public:
    // width and height in millimetres; the area is 5 pixels larger than the page each way.
    TPrinterClient(QWidget* owner, int left, int top, int width, int height, int scale);

    // The page to draw, and the resolution it was recorded at; the page is shared, so
    // a page cache that drops it meanwhile leaves it drawable.
    void ShowPicture(std::shared_ptr<const PagePicture> page, int dpi);
    const PagePicture* Shown() const { return page_.get(); }
    // Rectangles in the page's printer dots outlined over every page: the labels of a sheet,
    // seen on screen only, for nothing of this widget reaches a page, a printer or a file.
    void SetLabelOutlines(std::vector<QRect> dots);

    // Another scale: the area's size follows it.
    void SetScale(int scale);

    int FScale;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const PagePicture> page_;
    int dpi_ = 0;
    int widthMM_, heightMM_;
    std::vector<QRect> outlines_;
};
