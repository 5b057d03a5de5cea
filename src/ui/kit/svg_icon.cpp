#include "ui/kit/svg_icon.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QXmlStreamReader>
#include <cmath>
#include <numbers>

namespace sorvane {

namespace {

// Reads the numbers and flags of path data one by one.
class PathDataReader {
public:
    explicit PathDataReader(const QString& data) : data_(data) {}

    void skipSeparators() {
        while (at_ < data_.size() && (data_[at_].isSpace() || data_[at_] == u',')) ++at_;
    }
    bool atEnd() {
        skipSeparators();
        return at_ >= data_.size();
    }
    bool nextIsNumber() {
        skipSeparators();
        if (at_ >= data_.size()) return false;
        const QChar c = data_[at_];
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }
    QChar command() {
        skipSeparators();
        return data_[at_++];
    }
    std::optional<double> number() {
        skipSeparators();
        const qsizetype start = at_;
        if (at_ < data_.size() && (data_[at_] == u'-' || data_[at_] == u'+')) ++at_;
        bool seenDot = false;
        bool seenExponent = false;
        while (at_ < data_.size()) {
            const QChar c = data_[at_];
            if (c.isDigit()) {
                ++at_;
            } else if (c == u'.' && !seenDot && !seenExponent) {
                seenDot = true;
                ++at_;
            } else if ((c == u'e' || c == u'E') && !seenExponent) {
                seenExponent = true;
                ++at_;
                if (at_ < data_.size() && (data_[at_] == u'-' || data_[at_] == u'+')) ++at_;
            } else {
                break;
            }
        }
        bool ok = false;
        const double value = data_.mid(start, at_ - start).toDouble(&ok);
        if (!ok || !std::isfinite(value)) return std::nullopt;
        return value;
    }
    // An arc flag may be written without a separator before the next number ("a1 1 0 014 4").
    std::optional<bool> flag() {
        skipSeparators();
        if (at_ >= data_.size()) return std::nullopt;
        const QChar c = data_[at_++];
        if (c == u'0') return false;
        if (c == u'1') return true;
        return std::nullopt;
    }

private:
    const QString& data_;
    qsizetype at_ = 0;
};

// Appends an elliptical arc, given by its SVG end-point form, as cubic segments.
void appendArc(QPainterPath& path, QPointF from, double rx, double ry, double rotationDegrees, bool largeArc,
               bool sweep, QPointF to) {
    if (from == to) return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotationDegrees * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double factor = std::sqrt(std::max(0.0, numerator / denominator));
    if (largeArc == sweep) factor = -factor;
    const double cx1 = factor * rx * y1 / ry;
    const double cy1 = -factor * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;
    const int segments = static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2)));
    const double step = delta / segments;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t) {
        return QPointF(cx + rx * std::cos(t) * cosPhi - ry * std::sin(t) * sinPhi,
                       cy + rx * std::cos(t) * sinPhi + ry * std::sin(t) * cosPhi);
    };
    auto derivative = [&](double t) {
        return QPointF(-rx * std::sin(t) * cosPhi - ry * std::cos(t) * sinPhi,
                       -rx * std::sin(t) * sinPhi + ry * std::cos(t) * cosPhi);
    };
    for (int i = 0; i < segments; ++i) {
        const double t1 = theta + i * step;
        const double t2 = t1 + step;
        path.cubicTo(point(t1) + k * derivative(t1), point(t2) - k * derivative(t2),
                     i == segments - 1 ? to : point(t2));
    }
}

double attributeNumber(const QXmlStreamAttributes& attributes, const char* name, double fallback = 0) {
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

QPainterPath polyPath(const QString& points, bool close) {
    const QString data = QStringLiteral("M") + points;
    QPainterPath path = SvgIcon::pathFromData(data);
    if (close) path.closeSubpath();
    return path;
}

std::optional<QPainterPath> elementPath(const QStringView name, const QXmlStreamAttributes& a) {
    QPainterPath path;
    if (name == u"path") return SvgIcon::pathFromData(a.value(QLatin1String("d")).toString());
    if (name == u"line") {
        path.moveTo(attributeNumber(a, "x1"), attributeNumber(a, "y1"));
        path.lineTo(attributeNumber(a, "x2"), attributeNumber(a, "y2"));
        return path;
    }
    if (name == u"polyline") return polyPath(a.value(QLatin1String("points")).toString(), false);
    if (name == u"polygon") return polyPath(a.value(QLatin1String("points")).toString(), true);
    if (name == u"circle") {
        const double r = attributeNumber(a, "r");
        path.addEllipse(QPointF(attributeNumber(a, "cx"), attributeNumber(a, "cy")), r, r);
        return path;
    }
    if (name == u"ellipse") {
        path.addEllipse(QPointF(attributeNumber(a, "cx"), attributeNumber(a, "cy")), attributeNumber(a, "rx"),
                        attributeNumber(a, "ry"));
        return path;
    }
    if (name == u"rect") {
        const double rx = attributeNumber(a, "rx", attributeNumber(a, "ry"));
        path.addRoundedRect(QRectF(attributeNumber(a, "x"), attributeNumber(a, "y"), attributeNumber(a, "width"),
                                   attributeNumber(a, "height")),
                            rx, attributeNumber(a, "ry", rx));
        return path;
    }
    return std::nullopt;
}

// Paint settings inherited from the enclosing elements.
struct Style {
    bool filled = false;
    bool stroked = true;
    double strokeWidth = 1.75;

    Style with(const QXmlStreamAttributes& a) const {
        Style style = *this;
        if (a.hasAttribute(QLatin1String("fill"))) style.filled = a.value(QLatin1String("fill")) != u"none";
        if (a.hasAttribute(QLatin1String("stroke"))) style.stroked = a.value(QLatin1String("stroke")) != u"none";
        style.strokeWidth = attributeNumber(a, "stroke-width", style.strokeWidth);
        return style;
    }
};

}  // namespace

QPainterPath SvgIcon::pathFromData(const QString& data) {
    QPainterPath path;
    PathDataReader reader(data);
    QPointF current, subpathStart, lastControl;
    QChar previous;
    QChar command;
    while (!reader.atEnd()) {
        if (!reader.nextIsNumber()) command = reader.command();
        else if (command.isNull()) return path;
        const bool relative = command.isLower();
        const QPointF origin = relative ? current : QPointF();
        auto numbers = [&reader](int count) {
            std::vector<double> values;
            for (int i = 0; i < count; ++i) {
                const auto value = reader.number();
                if (!value) return std::vector<double>{};
                values.push_back(*value);
            }
            return values;
        };
        const QChar upper = command.toUpper();
        if (upper == u'Z') {
            path.closeSubpath();
            current = subpathStart;
            previous = upper;
            continue;
        }
        const int counts[] = {2, 2, 1, 1, 6, 4, 4, 2};
        const QString letters = QStringLiteral("MLHVCSQT");
        const qsizetype index = letters.indexOf(upper);
        if (upper == u'A') {
            const auto v = numbers(3);
            const auto large = reader.flag();
            const auto sweep = reader.flag();
            const auto end = numbers(2);
            if (v.empty() || !large || !sweep || end.empty()) return path;
            const QPointF to = origin + QPointF(end[0], end[1]);
            appendArc(path, current, v[0], v[1], v[2], *large, *sweep, to);
            current = to;
            previous = upper;
            continue;
        }
        if (index < 0) return path;
        const auto v = numbers(counts[index]);
        if (v.empty()) return path;
        const bool curveBefore = previous == u'C' || previous == u'S';
        const bool quadBefore = previous == u'Q' || previous == u'T';
        switch (upper.unicode()) {
            case u'M':
                current = origin + QPointF(v[0], v[1]);
                path.moveTo(current);
                subpathStart = current;
                command = relative ? u'l' : u'L';  // further pairs are lines
                break;
            case u'L': current = origin + QPointF(v[0], v[1]); path.lineTo(current); break;
            case u'H': current.setX((relative ? current.x() : 0) + v[0]); path.lineTo(current); break;
            case u'V': current.setY((relative ? current.y() : 0) + v[0]); path.lineTo(current); break;
            case u'C':
                lastControl = origin + QPointF(v[2], v[3]);
                path.cubicTo(origin + QPointF(v[0], v[1]), lastControl, origin + QPointF(v[4], v[5]));
                current = origin + QPointF(v[4], v[5]);
                break;
            case u'S': {
                const QPointF first = curveBefore ? 2 * current - lastControl : current;
                lastControl = origin + QPointF(v[0], v[1]);
                current = origin + QPointF(v[2], v[3]);
                path.cubicTo(first, lastControl, current);
                break;
            }
            case u'Q':
                lastControl = origin + QPointF(v[0], v[1]);
                current = origin + QPointF(v[2], v[3]);
                path.quadTo(lastControl, current);
                break;
            case u'T':
                lastControl = quadBefore ? 2 * current - lastControl : current;
                current = origin + QPointF(v[0], v[1]);
                path.quadTo(lastControl, current);
                break;
            default: return path;
        }
        previous = upper;
    }
    return path;
}

std::optional<SvgIcon> SvgIcon::parse(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    SvgIcon icon;
    std::vector<Style> styles;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && !styles.empty()) styles.pop_back();
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const Style style = (styles.empty() ? Style{} : styles.back()).with(attributes);
        styles.push_back(style);
        if (xml.name() == u"svg") {
            sawRoot = true;
            const auto viewBox = attributes.value(QLatin1String("viewBox")).split(u' ', Qt::SkipEmptyParts);
            if (viewBox.size() == 4) icon.viewBoxSize_ = std::max(1.0, viewBox[2].toDouble());
            continue;
        }
        if (auto path = elementPath(xml.name(), attributes)) {
            icon.shapes_.append(Shape{*path, style.filled, style.stroked, style.strokeWidth});
        }
    }
    if (!sawRoot || xml.hasError()) return std::nullopt;
    return icon;
}

const SvgIcon* SvgIcon::named(const QString& name) {
    static QHash<QString, std::optional<SvgIcon>> icons;
    auto found = icons.find(name);
    if (found == icons.end()) {
        QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
        std::optional<SvgIcon> icon;
        if (!name.contains(u'/') && file.open(QIODevice::ReadOnly)) icon = parse(file.readAll());
        found = icons.insert(name, icon);
    }
    return found->has_value() ? &found->value() : nullptr;
}

void SvgIcon::paint(QPainter& painter, double size, const QColor& color) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / viewBoxSize_, size / viewBoxSize_);
    for (const Shape& shape : shapes_) {
        if (shape.filled) painter.fillPath(shape.path, color);
        if (shape.stroked) {
            painter.strokePath(shape.path, QPen(color, shape.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    painter.restore();
}

}  // namespace sorvane
