// Pictures of the period editors, drawn from the SVG files in the editor's resources.
#include "editor/Ikonki.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

// Supplies icons that are drawn from SVG resources on request. Ikona registers the resources, then
// wraps a resource path in an icon engine; nothing is rendered until a pixmap is asked for.
// Painting and pixmap requests both end in scaledPixmap, which renders, greys disabled pictures
// and keeps the result in the engine's cache.
static void ZaladujZasoby()
{
    // A static library's resources need an explicit start.
    static const bool zaladowane = [] {
        // The macro declares a function, so it must be expanded outside any namespace; that is why
        // this helper stands at file level.
        Q_INIT_RESOURCE(editor);
        return true;
    }();
    (void)zaladowane;
}

namespace {

// Renders the drawing anew for every size and scale the icon is asked for, so
// the 16 px pictures are crisp on ordinary and high-DPI screens alike.
class TSvgIconEngine : public QIconEngine
{
public:
    explicit TSvgIconEngine(QString plik) : fPlik(std::move(plik)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // A 16x16 rect on a device of ratio 2 gets a 32x32 pixmap, drawn back into the 16x16 rect
        // without loss.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pm = scaledPixmap(rect.size(), mode, state, dpr);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/,
                         qreal scale) override
    {
        const QSize fizyczny = (QSizeF(size) * scale).toSize();
        // A null pixmap for an empty size; there would be no image to paint on.
        if (fizyczny.isEmpty())
            return {};
        const QString klucz = QStringLiteral("%1|%2x%3|%4")
                                  .arg(fPlik)
                                  .arg(fizyczny.width())
                                  .arg(fizyczny.height())
                                  .arg(int(mode));
        if (const auto it = fCache.constFind(klucz); it != fCache.cend())
            return *it;

        QImage obraz(fizyczny, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it is cleared before drawing.
        obraz.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read and changed below.
            QSvgRenderer renderer(fPlik);
            QPainter p(&obraz);
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(fizyczny)));
        }
        if (mode == QIcon::Disabled) {
            // Grey and faded, as the toolkit shows disabled pictures.
            for (int y = 0; y < obraz.height(); ++y) {
                auto* linia = reinterpret_cast<QRgb*>(obraz.scanLine(y));
                for (int x = 0; x < obraz.width(); ++x) {
                    const QRgb c = linia[x];
                    const int a = qAlpha(c) / 2;
                    // The format is premultiplied, so grey is halved along with alpha and never
                    // exceeds it. Opaque red (255, 0, 0) has qGray 87 and becomes grey 43 at alpha
                    // 127.
                    const int g = qGray(c) / 2;
                    linia[x] = qRgba(g, g, g, a);
                }
            }
        }
        QPixmap wynik = QPixmap::fromImage(obraz);
        wynik.setDevicePixelRatio(scale);
        fCache.insert(klucz, wynik);
        return wynik;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The clone gets only the path and fills a cache of its own.
    QIconEngine* clone() const override { return new TSvgIconEngine(fPlik); }
    QString key() const override { return QStringLiteral("TSvgIconEngine"); }

private:
    QString fPlik;
    QHash<QString, QPixmap> fCache;
};

QString Sciezka(const QString& nazwa)
{
    return QStringLiteral(":/editor/icons/%1.svg").arg(nazwa);
}

} // namespace

namespace Ikonki {

QIcon Ikona(const QString& nazwa)
{
    ZaladujZasoby();
    // QIcon takes ownership of the engine. Each call makes a new one with an empty cache, so keep
    // the icon if it is used often.
    return QIcon(new TSvgIconEngine(Sciezka(nazwa)));
}

QPixmap Obrazek(const QString& nazwa, int rozmiar, qreal dpr)
{
    return Ikona(nazwa).pixmap(QSize(rozmiar, rozmiar), dpr);
}

QList<QIcon> Okresy()
{
    // The order matters: the period dialog takes the picture of kind i from index i + 1, so index
    // 0 stays outside the kinds.
    return {Ikona(QStringLiteral("okres")), Ikona(QStringLiteral("rodzajA")),
            Ikona(QStringLiteral("rodzajB")), Ikona(QStringLiteral("rodzajC"))};
}

QIcon Dodaj()
{
    return Ikona(QStringLiteral("dodaj"));
}
QIcon Edytuj()
{
    return Ikona(QStringLiteral("edytuj"));
}
QIcon Usun()
{
    return Ikona(QStringLiteral("usun"));
}
QIcon UsunWszystkie()
{
    return Ikona(QStringLiteral("usunWszystkie"));
}
QIcon OkresyZawarte()
{
    return Ikona(QStringLiteral("okresyZawarte"));
}
QIcon Ostrzezenie()
{
    return Ikona(QStringLiteral("ostrzezenie"));
}

} // namespace Ikonki
