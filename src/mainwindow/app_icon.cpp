#include "mainwindow/app_icon.h"

#include <QPainter>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int kGrid = 32;

// Rectangles on the grid, painted in order: the label's frame, its white face, the five bars.
struct GridRect {
    int x, y, width, height;
    bool dark;
};
constexpr GridRect kShapes[] = {
    {2, 6, 28, 20, true},
    {3, 7, 26, 18, false},
    {6, 10, 1, 13, true},
    {8, 10, 3, 13, true},
    {13, 10, 2, 13, true},
    {17, 10, 4, 13, true},
    {23, 10, 1, 13, true},
};

// Pixel position of every grid line along one axis. Rounding goes away from the centre on a
// tie, so the picture keeps its symmetry; then lines are spread so that no thin bar or gap
// vanishes at small sizes: pushed forward, then pulled back behind the last line.
std::map<int, int> SnapLines(const std::set<int>& lines, int side) {
    const auto rounded = [side](int line) {
        return (2 * line * side + (2 * line < kGrid ? kGrid - 1 : kGrid)) / (2 * kGrid);
    };
    std::vector<int> grid(lines.begin(), lines.end()), pixel;
    for (const int line : grid)
        pixel.push_back(pixel.empty() ? rounded(line) : std::max(rounded(line), pixel.back() + 1));
    pixel.back() = rounded(grid.back());
    for (std::size_t i = pixel.size() - 1; i-- > 0;)
        pixel[i] = std::min(pixel[i], pixel[i + 1] - 1);
    std::map<int, int> at;
    for (std::size_t i = 0; i < grid.size(); ++i)
        at[grid[i]] = pixel[i];
    return at;
}

}  // namespace

QImage AppIconImage(int side) {
    std::set<int> xs, ys;
    for (const GridRect& r : kShapes) {
        xs.insert({r.x, r.x + r.width});
        ys.insert({r.y, r.y + r.height});
    }
    const std::map<int, int> px = SnapLines(xs, side), py = SnapLines(ys, side);

    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const GridRect& r : kShapes) {
        const int left = px.at(r.x), top = py.at(r.y);
        painter.fillRect(left, top, px.at(r.x + r.width) - left, py.at(r.y + r.height) - top,
                         r.dark ? Qt::black : Qt::white);
    }
    return image;
}

QByteArray AppIconSvg() {
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray::number(kGrid) +
                     "\" height=\"" + QByteArray::number(kGrid) + "\" viewBox=\"0 0 " + QByteArray::number(kGrid) +
                     " " + QByteArray::number(kGrid) + "\" shape-rendering=\"crispEdges\" stroke=\"none\">\n";
    for (const GridRect& r : kShapes)
        svg += "  <rect x=\"" + QByteArray::number(r.x) + "\" y=\"" + QByteArray::number(r.y) + "\" width=\"" +
               QByteArray::number(r.width) + "\" height=\"" + QByteArray::number(r.height) + "\" fill=\"" +
               (r.dark ? "#000000" : "#ffffff") + "\"/>\n";
    return svg + "</svg>\n";
}

QIcon AppIcon() {
    QIcon icon;
    for (const int side : kAppIconSizes)
        icon.addPixmap(QPixmap::fromImage(AppIconImage(side)));
    return icon;
}
