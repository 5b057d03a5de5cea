// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that each PNG file named on the command line exists and shows a picture: more than a
// few distinct colours, not one flat colour. Prints what is wrong and exits 1 if any file fails.
#include <QImage>
#include <QSet>

#include <cstdio>

namespace {

constexpr int kMinimumColours = 8;

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > kMinimumColours) return static_cast<int>(colours.size());
        }
    }
    return static_cast<int>(colours.size());
}

}  // namespace

int main(int argc, char** argv) {
    int failures = 0;
    for (int index = 1; index < argc; ++index) {
        const QImage image(QString::fromLocal8Bit(argv[index]));
        if (image.isNull()) {
            std::fprintf(stderr, "%s: missing or not a PNG image\n", argv[index]);
            ++failures;
            continue;
        }
        const int colours = distinctColours(image);
        if (colours <= kMinimumColours) {
            std::fprintf(stderr, "%s: blank (%d distinct colours)\n", argv[index], colours);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
