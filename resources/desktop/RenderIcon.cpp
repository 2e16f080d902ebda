// Renders one SVG icon into the PNG sizes of a freedesktop icon theme:
//   kestrad_render_icon <icon.svg> <theme folder> <context> <name> <size>...
// writes <theme folder>/<size>x<size>/<context>/<name>.png for each size and
// copies the SVG to <theme folder>/scalable/<context>/<name>.svg.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool RenderSize(QSvgRenderer& renderer, const QString& path, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    // No display is needed to paint into an image.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: %s icon.svg theme-folder context name size...\n", argv[0]);
        return 2;
    }
    const QString source = args.at(1);
    const QDir theme(args.at(2));
    const QString context = args.at(3);
    const QString name = args.at(4);
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s is no SVG picture\n", qPrintable(source));
        return 1;
    }
    for (qsizetype i = 5; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        const QString path =
            theme.filePath(QStringLiteral("%1x%1/%2/%3.png").arg(size).arg(context, name));
        if (!ok || size <= 0 || !RenderSize(renderer, path, size)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString scalable =
        theme.filePath(QStringLiteral("scalable/%1/%2.svg").arg(context, name));
    QFile::remove(scalable);
    if (!QDir().mkpath(QFileInfo(scalable).path()) || !QFile::copy(source, scalable)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(scalable));
        return 1;
    }
    return 0;
}
