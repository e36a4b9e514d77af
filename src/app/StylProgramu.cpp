// The program's blue look, drawn by a style of its own over Fusion.
#include "app/StylProgramu.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

namespace {

// The colours of the look.
const QColor kOkno(0xdf, 0xe9, 0xf5);         // windows, tab pages, group boxes
const QColor kPasekMenu(0xc9, 0xda, 0xf0);    // the menu bar
const QColor kZaznaczenie(0xa9, 0xc6, 0xec);  // the menu item under the mouse
const QColor kMenu(0xf4, 0xf8, 0xfd);         // drop-down menus
const QColor kRamka(0x7a, 0x9c, 0xc8);        // frames of tabs, pages, menus
// Frames of fields and lists: 3:1 at least against the window and the field.
const QColor kRamkaPola(0x5a, 0x7f, 0xb0);
const QColor kPrzyciskGora(0xf3, 0xf7, 0xfd); // button face, top to bottom
const QColor kPrzyciskDol(0xc6, 0xd8, 0xf1);
const QColor kRamkaPrzycisku(0x6f, 0x93, 0xc4);
const QColor kTekstPrzycisku(0x10, 0x23, 0x3f);
const QColor kNadGora(0xff, 0xf8, 0xe0); // button under the mouse
const QColor kNadDol(0xff, 0xd7, 0x80);
const QColor kRamkaNad(0xc2, 0x9a, 0x3a);
const QColor kWcisniety(0xf0, 0xb8, 0x48);
const QColor kWylaczonyTekst(0x8a, 0x8a, 0x8a); // disabled button
const QColor kWylaczonaRamka(0xb0, 0xb8, 0xc4);
const QColor kWylaczoneTlo(0xe6, 0xe9, 0xee);
const QColor kTabGora(0xe9, 0xf0, 0xfa); // tab not on top, top to bottom
const QColor kTabDol(0xc3, 0xd5, 0xee);
const QColor kTytulGrupy(0x1d, 0x4f, 0x91);
// The frame of the focused field, and the focus mark of buttons and tabs:
// 3:1 at least against the window, the field and the button faces.
const QColor kFokus(0x23, 0x7a, 0x2e);
const QColor kTloFokusu(0xff, 0xff, 0xe1);     // clInfoBk: inside the focused field
const QColor kWylaczonePole(0x80, 0x80, 0x80); // text of a disabled field
// The selected row under white text (4.5:1 at least), a field's hint and a link.
const QColor kZaznaczonyWiersz(0x2a, 0x62, 0xa8);
const QColor kPodpowiedz(0x6b, 0x6b, 0x6b);
const QColor kOdnosnik(0x00, 0x40, 0xc0);

// Box of a push button around its caption, and of a tool button.
constexpr int kPrzyciskPoziomo = 11; // 10 px padding + 1 px frame, each side
constexpr int kPrzyciskPionowo = 4;  // 3 px padding + 1 px frame
// A tool button: 1 px padding and 1 px frame each side, and 3 px more than
// its caption needs, as the buttons of the file dialog always had.
constexpr int kNarzedzie = 2 * 2 + 3;
// Tabs: padding, the gap to the next tab.
constexpr int kTabPoziomo = 8;
constexpr int kTabPionowo = 4;
constexpr int kTabOdstep = 2;
// Group box: the band above the frame, the title's offset and padding.
constexpr int kGrupaNad = 10;
constexpr int kGrupaTytulX = 8;
constexpr int kGrupaTytulOdstep = 3;
constexpr int kGrupaWnetrze = 6;

// The property that keeps a text area's palette while it shows the focus.
constexpr char kPaletaPrzedFokusem[] = "_tenvik_paleta_przed_fokusem";

bool PoleTekstowe(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

bool ObszarTekstu(const QWidget* w)
{
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// A list, tree or table: its frame shows the focus as a field's does.
bool Lista(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w);
}

// The focus frame of a button or a tab: the green of a focused field, inside
// the control's own outline.
void RysujFokus(QPainter* p, const QRectF& r, qreal promien)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(kFokus, 2));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(r, promien, promien);
    p->restore();
}

// Sets a colour of a widget's palette unless the widget chose its own.
void Domyslny(QPalette& paleta, QPalette::ColorGroup grupa, QPalette::ColorRole rola,
              const QColor& kolor)
{
    if (!paleta.isBrushSet(grupa, rola))
        paleta.setColor(grupa, rola, kolor);
}

void Domyslny(QPalette& paleta, QPalette::ColorRole rola, const QColor& kolor)
{
    for (const auto grupa : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        Domyslny(paleta, grupa, rola, kolor);
}

bool NaGorze(QTabBar::Shape ksztalt)
{
    return ksztalt == QTabBar::RoundedNorth || ksztalt == QTabBar::TriangularNorth;
}

// A tab this style lays out itself: on top, with text only.
bool ZwyklaZakladka(const QStyleOptionTab* tab)
{
    return NaGorze(tab->shape) && tab->icon.isNull() && tab->leftButtonSize.isEmpty() &&
           tab->rightButtonSize.isEmpty();
}

QFont Pogrubiona(QFont czcionka)
{
    czcionka.setBold(true);
    return czcionka;
}

QLinearGradient Pionowy(const QRectF& r, const QColor& gora, const QColor& dol)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, gora);
    g.setColorAt(1, dol);
    return g;
}

} // namespace

TStylProgramu::TStylProgramu() : QProxyStyle(QStringLiteral("Fusion")) {}

QPalette TStylProgramu::standardPalette() const
{
    // Fusion's light colours, every role of every group set, so that nothing
    // of a desktop theme's palette shows through.
    QPalette paleta = QProxyStyle::standardPalette();
    for (const auto grupa : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int rola = 0; rola < QPalette::NColorRoles; ++rola)
            paleta.setBrush(grupa, QPalette::ColorRole(rola),
                            paleta.brush(grupa, QPalette::ColorRole(rola)));
    for (const auto grupa : {QPalette::Active, QPalette::Inactive}) {
        paleta.setColor(grupa, QPalette::Highlight, kZaznaczonyWiersz);
        paleta.setColor(grupa, QPalette::HighlightedText, Qt::white);
        paleta.setColor(grupa, QPalette::ToolTipBase, kTloFokusu);
        paleta.setColor(grupa, QPalette::ToolTipText, Qt::black);
        paleta.setColor(grupa, QPalette::PlaceholderText, kPodpowiedz);
        paleta.setColor(grupa, QPalette::Link, kOdnosnik);
    }
    return paleta;
}

void TStylProgramu::Zaloz()
{
    auto* styl = new TStylProgramu;
    QApplication::setStyle(styl);
    // Set by the program, the palette is one the desktop theme leaves alone.
    const QPalette paleta = styl->standardPalette();
    QApplication::setPalette(paleta);
    QToolTip::setPalette(paleta);
}

void TStylProgramu::polish(QWidget* w)
{
    QProxyStyle::polish(w);
    QPalette paleta = w->palette();
    const QPalette przed = paleta;
    if (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w)) {
        Domyslny(paleta, QPalette::Window, kOkno);
    } else if (qobject_cast<QMenuBar*>(w)) {
        Domyslny(paleta, QPalette::Window, kPasekMenu);
        Domyslny(paleta, QPalette::Highlight, kZaznaczenie);
        Domyslny(paleta, QPalette::HighlightedText, Qt::black);
    } else if (qobject_cast<QMenu*>(w)) {
        Domyslny(paleta, QPalette::Window, kMenu);
        Domyslny(paleta, QPalette::Base, kMenu);
        Domyslny(paleta, QPalette::Highlight, kZaznaczenie);
        Domyslny(paleta, QPalette::HighlightedText, Qt::black);
    } else if (w->autoFillBackground() && !w->isWindow()) {
        // Panels filled on their own keep the plain window colour: only the
        // window's ground itself is blue.
        Domyslny(paleta, QPalette::Window, QApplication::palette().color(QPalette::Window));
    }
    if (PoleTekstowe(w)) {
        Domyslny(paleta, QPalette::Disabled, QPalette::Text, kWylaczonePole);
        Domyslny(paleta, QPalette::Disabled, QPalette::ButtonText, kWylaczonePole);
    }
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
        Domyslny(paleta, QPalette::Active, QPalette::ButtonText, kTekstPrzycisku);
        Domyslny(paleta, QPalette::Inactive, QPalette::ButtonText, kTekstPrzycisku);
        Domyslny(paleta, QPalette::Disabled, QPalette::ButtonText, kWylaczonyTekst);
    }
    if (paleta != przed || paleta.resolveMask() != przed.resolveMask())
        w->setPalette(paleta);
    if (ObszarTekstu(w) || Lista(w))
        w->installEventFilter(this);
}

void TStylProgramu::unpolish(QWidget* w)
{
    if (ObszarTekstu(w) || Lista(w))
        w->removeEventFilter(this);
    QProxyStyle::unpolish(w);
}

// A text area shows the focus on the tooltip colour, as a text field does;
// a colour of its own (a message, a help text) stays.
bool TStylProgramu::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return QProxyStyle::eventFilter(o, e);
    auto* w = qobject_cast<QWidget*>(o);
    if (w != nullptr && Lista(w)) {
        w->update(); // the frame shows the focus
        return QProxyStyle::eventFilter(o, e);
    }
    if (w == nullptr || !ObszarTekstu(w))
        return QProxyStyle::eventFilter(o, e);
    const QVariant przed = w->property(kPaletaPrzedFokusem);
    if (e->type() == QEvent::FocusIn && !przed.isValid() &&
        !w->palette().isBrushSet(QPalette::Active, QPalette::Base)) {
        QPalette paleta = w->palette();
        w->setProperty(kPaletaPrzedFokusem, paleta);
        paleta.setColor(QPalette::Base, kTloFokusu);
        w->setPalette(paleta);
    } else if (e->type() == QEvent::FocusOut && przed.isValid()) {
        w->setProperty(kPaletaPrzedFokusem, QVariant());
        w->setPalette(przed.value<QPalette>());
    }
    w->update(); // the frame shows the focus too
    return QProxyStyle::eventFilter(o, e);
}

void TStylProgramu::RysujPrzycisk(const QStyleOption* opt, QPainter* p) const
{
    const bool wlaczony = opt->state & State_Enabled;
    const bool nad = wlaczony && (opt->state & State_MouseOver);
    const QRectF r = QRectF(opt->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QBrush tlo;
    QColor ramka;
    if (!wlaczony) {
        tlo = kWylaczoneTlo;
        ramka = kWylaczonaRamka;
    } else if (opt->state & State_Sunken) {
        tlo = kWcisniety;
        ramka = nad ? kRamkaNad : kRamkaPrzycisku;
    } else if (nad) {
        tlo = Pionowy(r, kNadGora, kNadDol);
        ramka = kRamkaNad;
    } else {
        tlo = Pionowy(r, kPrzyciskGora, kPrzyciskDol);
        ramka = kRamkaPrzycisku;
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(ramka);
    p->setBrush(tlo);
    p->drawRoundedRect(r, 3, 3);
    p->restore();
    if (wlaczony && (opt->state & State_HasFocus))
        RysujFokus(p, r.adjusted(1, 1, -1, -1), 2.5);
}

// A text field: its ground, then a thin blue frame, or a thick green one
// while it has the focus.
void TStylProgramu::RysujPole(const QStyleOption* opt, QPainter* p, const QRect& r,
                              qreal promien) const
{
    const bool wlaczony = opt->state & State_Enabled;
    const bool fokus = wlaczony && (opt->state & State_HasFocus);
    const QColor tlo = !wlaczony ? opt->palette.color(QPalette::Disabled, QPalette::Button)
                       : fokus   ? kTloFokusu
                                 : opt->palette.color(QPalette::Base);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setBrush(tlo);
    if (fokus) {
        p->setPen(QPen(kFokus, 2));
        p->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), promien, promien);
    } else {
        p->setPen(QPen(kRamkaPola, 1));
        p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), promien, promien);
    }
    p->restore();
}

void TStylProgramu::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                                  const QWidget* w) const
{
    switch (pe) {
    case PE_PanelButtonCommand:
    case PE_PanelButtonTool:
        RysujPrzycisk(opt, p);
        return;
    case PE_FrameDefaultButton:
        return;
    case PE_PanelLineEdit:
        // A field inside a combo box or a date field has no frame of its own:
        // the outer control draws the ground.
        if (const auto* pole = qstyleoption_cast<const QStyleOptionFrame*>(opt)) {
            if (pole->lineWidth > 0)
                RysujPole(opt, p, opt->rect, 2);
            return;
        }
        break;
    case PE_FrameLineEdit:
        return; // drawn with the panel
    case PE_FrameFocusRect: {
        // Buttons and tabs show the focus with a frame of their own, a list
        // with its frame and a dotted mark on the current row; anything else
        // (a check box's caption) with a thin green outline.
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) ||
            qobject_cast<const QTabBar*>(w))
            return;
        const bool lista = Lista(w);
        if (lista && !w->hasFocus())
            return;
        p->save();
        p->setPen(QPen(kFokus, 1, lista ? Qt::DotLine : Qt::SolidLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(opt->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        p->restore();
        return;
    }
    case PE_Frame:
        if (ObszarTekstu(w) || Lista(w)) {
            QStyleOption kopia(*opt);
            kopia.state.setFlag(State_HasFocus, w->hasFocus());
            RysujPole(&kopia, p, opt->rect, 2);
            return;
        }
        break;
    case PE_FrameTabWidget: {
        p->save();
        p->setPen(kRamka);
        p->setBrush(kOkno);
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return;
    }
    case PE_FrameTabBarBase:
        return; // the page's frame runs under the tabs
    case PE_PanelMenu:
        p->fillRect(opt->rect, opt->palette.window());
        return;
    case PE_FrameMenu: {
        p->save();
        p->setPen(kRamka);
        p->setBrush(Qt::NoBrush);
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void TStylProgramu::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                                const QWidget* w) const
{
    switch (ce) {
    case CE_MenuBarEmptyArea:
        p->fillRect(opt->rect, opt->palette.window());
        return;
    case CE_MenuBarItem:
        if (const auto* pozycja = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
            // Fusion marks only an open menu; here the item under the mouse
            // is marked as well, flat.
            QStyleOptionMenuItem kopia(*pozycja);
            if ((opt->state & State_Selected) && (opt->state & State_Enabled)) {
                kopia.palette.setColor(QPalette::Window, kZaznaczenie);
                kopia.palette.setColor(QPalette::ButtonText, Qt::black);
            }
            kopia.state &= ~(State_Selected | State_Sunken);
            QProxyStyle::drawControl(ce, &kopia, p, w);
            return;
        }
        break;
    case CE_MenuItem:
        if (const auto* pozycja = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
            QStyleOptionMenuItem kopia(*pozycja);
            const bool zaznaczona = (opt->state & State_Selected) && (opt->state & State_Enabled) &&
                                    pozycja->menuItemType != QStyleOptionMenuItem::Separator;
            p->fillRect(opt->rect, zaznaczona ? QBrush(kZaznaczenie) : opt->palette.window());
            if (zaznaczona) {
                kopia.state &= ~State_Selected;
                kopia.palette.setColor(QPalette::Base, kZaznaczenie);
                kopia.palette.setColor(QPalette::Window, kZaznaczenie);
            }
            QProxyStyle::drawControl(ce, &kopia, p, w);
            return;
        }
        break;
    case CE_TabBarTabShape:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt);
            tab && NaGorze(tab->shape)) {
            const bool biezaca = opt->state & State_Selected;
            const QRectF r =
                QRectF(opt->rect.adjusted(0, 0, -kTabOdstep, 0)).adjusted(0.5, 0.5, -0.5, 0);
            QPainterPath ksztalt;
            ksztalt.moveTo(r.bottomLeft());
            ksztalt.lineTo(r.left(), r.top() + 3);
            ksztalt.quadTo(r.topLeft(), QPointF(r.left() + 3, r.top()));
            ksztalt.lineTo(r.right() - 3, r.top());
            ksztalt.quadTo(r.topRight(), QPointF(r.right(), r.top() + 3));
            ksztalt.lineTo(r.bottomRight());
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            p->setBrush(biezaca ? QBrush(kOkno) : QBrush(Pionowy(r, kTabGora, kTabDol)));
            p->drawPath(ksztalt);
            p->setBrush(Qt::NoBrush);
            p->setPen(kRamka);
            p->drawPath(ksztalt);
            if (!biezaca) // the page's frame goes on under a tab that is not on top
                p->drawLine(QPointF(r.left(), r.bottom() - 0.5),
                            QPointF(opt->rect.right() + 0.5, r.bottom() - 0.5));
            p->restore();
            return;
        }
        break;
    case CE_TabBarTabLabel:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt);
            tab && ZwyklaZakladka(tab)) {
            p->save();
            if (opt->state & State_Selected)
                p->setFont(Pogrubiona(p->font()));
            const QRect r = opt->rect.adjusted(0, 1, -kTabOdstep, 0);
            proxy()->drawItemText(p, r, Qt::AlignCenter | Qt::TextShowMnemonic, opt->palette,
                                  opt->state & State_Enabled, tab->text, QPalette::WindowText);
            p->restore();
            if ((opt->state & State_HasFocus) && (opt->state & State_Enabled))
                RysujFokus(p, QRectF(r).adjusted(3, 2, -3, -2), 2);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

void TStylProgramu::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt,
                                       QPainter* p, const QWidget* w) const
{
    switch (cc) {
    case CC_ToolButton:
        if (const auto* narzedzie = qstyleoption_cast<const QStyleOptionToolButton*>(opt)) {
            // A flat tool button has the face of the others too.
            QStyleOptionToolButton kopia(*narzedzie);
            kopia.state &= ~State_AutoRaise;
            kopia.state |= State_Raised;
            // The calendar's month and year buttons ask for the highlighted
            // (white) text of a flat button on its bar; on the face they get
            // the dark text of every button.
            if (w && w->parentWidget() &&
                w->parentWidget()->objectName() == QLatin1String("qt_calendar_navigationbar"))
                kopia.palette.setColor(
                    QPalette::ButtonText,
                    (opt->state & State_Enabled)
                        ? kTekstPrzycisku
                        : opt->palette.color(QPalette::Disabled, QPalette::ButtonText));
            QProxyStyle::drawComplexControl(cc, &kopia, p, w);
            return;
        }
        break;
    case CC_ComboBox:
        if (const auto* lista = qstyleoption_cast<const QStyleOptionComboBox*>(opt)) {
            RysujPole(opt, p, opt->rect, 2);
            const QRect strzalka = subControlRect(cc, lista, SC_ComboBoxArrow, w);
            p->save();
            p->setPen(kRamkaPola);
            p->drawLine(strzalka.left(), strzalka.top() + 3, strzalka.left(),
                        strzalka.bottom() - 3);
            p->restore();
            QStyleOption grot(*opt);
            grot.rect = strzalka.adjusted(1, 0, 0, 0);
            proxy()->drawPrimitive(PE_IndicatorArrowDown, &grot, p, w);
            return;
        }
        break;
    case CC_GroupBox:
        if (const auto* grupa = qstyleoption_cast<const QStyleOptionGroupBox*>(opt);
            grupa && !(grupa->subControls & SC_GroupBoxCheckBox)) {
            const QRect ramka = subControlRect(cc, grupa, SC_GroupBoxFrame, w);
            const QRect tytul = subControlRect(cc, grupa, SC_GroupBoxLabel, w);
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            // The title stands in a gap of the frame.
            p->setClipRegion(QRegion(opt->rect).subtracted(tytul));
            p->setPen(kRamka);
            p->setBrush(kOkno);
            p->drawRoundedRect(QRectF(ramka).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            p->setClipping(false);
            if (!grupa->text.isEmpty()) {
                p->setPen(kTytulGrupy);
                p->drawText(tytul.adjusted(kGrupaTytulOdstep, 0, -kGrupaTytulOdstep, 0),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, grupa->text);
            }
            p->restore();
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

QSize TStylProgramu::sizeFromContents(ContentsType ct, const QStyleOption* opt,
                                      const QSize& rozmiar, const QWidget* w) const
{
    switch (ct) {
    case CT_PushButton:
        return rozmiar + QSize(2 * kPrzyciskPoziomo, 2 * kPrzyciskPionowo);
    case CT_ToolButton:
        return rozmiar + QSize(kNarzedzie, kNarzedzie);
    case CT_TabBarTab:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt);
            tab && ZwyklaZakladka(tab)) {
            // Every tab as wide as its caption in bold, so that the tabs
            // do not move when another comes on top.
            const QFontMetrics fm(Pogrubiona(w ? w->font() : QApplication::font()));
            const QSize tekst = fm.size(Qt::TextShowMnemonic, tab->text);
            return {tekst.width() + 2 * (kTabPoziomo + 1) + kTabOdstep,
                    tekst.height() + 2 * kTabPionowo + 1};
        }
        break;
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(ct, opt, rozmiar, w);
}

QRect TStylProgramu::subElementRect(SubElement se, const QStyleOption* opt, const QWidget* w) const
{
    if (se == SE_LineEditContents) {
        if (const auto* pole = qstyleoption_cast<const QStyleOptionFrame*>(opt);
            pole && pole->lineWidth > 0)
            return opt->rect.adjusted(4, 2, -4, -2); // 1 px frame, padding 1 px by 3 px
    }
    return QProxyStyle::subElementRect(se, opt, w);
}

QRect TStylProgramu::subControlRect(ComplexControl cc, const QStyleOptionComplex* opt,
                                    SubControl sc, const QWidget* w) const
{
    if (cc == CC_GroupBox) {
        if (const auto* grupa = qstyleoption_cast<const QStyleOptionGroupBox*>(opt);
            grupa && !(grupa->subControls & SC_GroupBoxCheckBox)) {
            const QRect r = opt->rect;
            switch (sc) {
            case SC_GroupBoxFrame:
                return r.adjusted(0, kGrupaNad, 0, 0);
            case SC_GroupBoxContents:
                return r.adjusted(1, kGrupaNad + 1 + kGrupaWnetrze, -1, -1);
            case SC_GroupBoxLabel: {
                if (grupa->text.isEmpty())
                    return {};
                const QSize tekst = grupa->fontMetrics.size(Qt::TextShowMnemonic, grupa->text);
                return {r.left() + kGrupaTytulX, r.top(), tekst.width() + 2 * kGrupaTytulOdstep,
                        tekst.height()};
            }
            default:
                break;
            }
        }
    }
    return QProxyStyle::subControlRect(cc, opt, sc, w);
}

int TStylProgramu::pixelMetric(PixelMetric pm, const QStyleOption* opt, const QWidget* w) const
{
    switch (pm) {
    case PM_TabBarTabHSpace:
    case PM_TabBarTabVSpace:
        return 0; // the tab's box is added whole in sizeFromContents
    case PM_TabBarBaseOverlap:
        return 1;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    default:
        return QProxyStyle::pixelMetric(pm, opt, w);
    }
}
