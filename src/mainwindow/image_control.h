#pragma once
#include <QImage>
#include <QWidget>

// Shows one picture at its top-left corner, or nothing (the pane's background).
class ImageControl : public QWidget {
public:
    explicit ImageControl(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(QImage picture);
    void Clear();  // no picture at all

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
