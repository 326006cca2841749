#pragma once
#include <QWidget>

class PagePicture;

// The page area of the preview: the page on display, scale pixels a millimetre.
class TPrinterClient : public QWidget {
public:
    // width and height in millimetres; the area is 5 pixels larger than the page each way.
    TPrinterClient(QWidget* owner, int left, int top, int width, int height, int scale);

    // The page to draw, and the resolution it was recorded at.
    void ShowPicture(const PagePicture* page, int dpi);
    const PagePicture* Shown() const { return page_; }

    int FScale;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PagePicture* page_ = nullptr;
    int dpi_ = 0;
};
