#include "mainwindow/image_control.h"

#include <QPainter>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

void ImageControl::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void ImageControl::Clear() {
    picture_ = QImage();
    update();
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}
