// Build tool: renders the program's SVG icon into the PNG sizes of the
// hicolor icon theme. Usage: tenvik-ikona-png ICON.svg OUTDIR SIZE...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arg = QCoreApplication::arguments();
    if (arg.size() < 4) {
        std::fprintf(stderr, "usage: tenvik-ikona-png ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(arg[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "tenvik-ikona-png: cannot read %s\n", qPrintable(arg[1]));
        return 1;
    }
    for (qsizetype i = 3; i < arg.size(); ++i) {
        const int rozmiar = arg[i].toInt();
        if (rozmiar <= 0)
            return 2;
        QImage obraz(rozmiar, rozmiar, QImage::Format_ARGB32_Premultiplied);
        obraz.fill(Qt::transparent);
        QPainter p(&obraz);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        p.end();
        const QString plik = QDir(arg[2]).filePath(QStringLiteral("tenvik-%1.png").arg(rozmiar));
        if (!obraz.save(plik, "PNG")) {
            std::fprintf(stderr, "tenvik-ikona-png: cannot write %s\n", qPrintable(plik));
            return 1;
        }
    }
    return 0;
}
