#!/usr/bin/python3
# Walks every window of Tenvik through AT-SPI, as a screen reader sees it,
# driving the program with real keys (xdotool). Fails on a focusable control
# without a name, on a keyboard trap, on two visible controls of one window
# sharing an Alt letter, and on the meanings a screen reader must hear (the
# main window as a window, period rows in words, the reason line as an alert,
# the timeline as text, the help topics in the tree).
#
# Run by run.sh under Xvfb with openbox, a D-Bus session and the AT-SPI
# registry: przejdz_okna.py TENVIK RECORD WORKDIR
import os
import shutil
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TENVIK, REKORD, KATALOG = sys.argv[1:4]
BLEDY = []


def blad(tekst):
    print("BŁĄD: " + tekst, flush=True)
    BLEDY.append(tekst)


# The focus as a screen reader learns it: from the "focused" events.
FOKUS = [None]


def na_fokus(e):
    if e.detail1:
        FOKUS[0] = e.source


def pompuj(sekund):
    """Lets the events that came in reach na_fokus."""
    kontekst = GLib.MainContext.default()
    koniec = time.time() + sekund
    while True:
        while kontekst.pending():
            kontekst.iteration(False)
        if time.time() >= koniec:
            return
        time.sleep(0.02)


def klawisz(*klawisze):
    for k in klawisze:
        subprocess.run(["xdotool", "key", k], check=True)
        pompuj(0.15)


def wpisz(tekst):
    subprocess.run(["xdotool", "type", "--delay", "30", tekst], check=True)
    pompuj(0.15)


def czekaj(warunek, opis, sekund=10.0):
    koniec = time.time() + sekund
    while time.time() < koniec:
        try:
            wynik = warunek()
        except Exception:  # the tree changes under us while windows open and close
            wynik = None
        if wynik:
            return wynik
        pompuj(0.1)
    blad("nie doczekano się: " + opis)
    return None


def klucz(x):
    """Where an object is in the tree: the same control gives the same key."""
    sciezka = []
    try:
        while x is not None and x.getRoleName() != "application" and len(sciezka) < 40:
            sciezka.append((x.getIndexInParent(), x.getRoleName()))
            x = x.parent
    except Exception:
        return None
    return tuple(reversed(sciezka))


def stan(o, s):
    try:
        return o.getState().contains(s)
    except Exception:
        return False


def dzieci(o):
    try:
        return [c for c in o if c is not None]
    except Exception:
        return []


def drzewo(o, tylko_widoczne=True):
    """The object and everything under it that shows."""
    wynik = []
    stos = [o]
    while stos:
        x = stos.pop()
        if tylko_widoczne and x is not o and not stan(x, pyatspi.STATE_SHOWING):
            continue
        wynik.append(x)
        rola = x.getRoleName()
        if rola in ("table cell",) and x.childCount == 0:
            continue
        stos.extend(reversed(dzieci(x)))
    return wynik


def aplikacja():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "KELVARO Tenvik":
            return a
    return None


def okno(tytul, rola=None):
    a = aplikacja()
    if a is None:
        return None
    for w in dzieci(a):
        if w.name == tytul and stan(w, pyatspi.STATE_SHOWING) and (rola is None or w.getRoleName() == rola):
            return w
    return None


def fokus(w):
    """The focused control, when it lies in window w."""
    x = FOKUS[0]
    kw, kx = klucz(w), klucz(x) if x is not None else None
    if kw is None or kx is None or kx[:len(kw)] != kw or kx == kw:
        return None
    return x


def opis(x):
    return "%s „%s”" % (x.getRoleName(), x.name)


def litery_alt(x):
    try:
        a = x.queryAction()
    except Exception:
        return []
    wynik = []
    for i in range(a.nActions):
        for czesc in a.getKeyBinding(i).split(";"):
            czesc = czesc.strip()
            if czesc.lower().startswith("alt+") and len(czesc) == 5:
                wynik.append(czesc[4].lower())
            elif czesc.lower().startswith("<alt>") and len(czesc) == 6:
                wynik.append(czesc[5].lower())
    return wynik


# A control a person reaches, with nothing that names it: reported.
ROLE_BEZ_NAZWY = {"filler", "panel", "scroll pane", "viewport", "page tab list", "separator",
                  "popup menu", "menu bar", "tool bar", "status bar", "layered pane"}


def sprawdz_okno(w, gdzie):
    """Names and Alt letters of what shows in window w."""
    litery = {}
    for x in drzewo(w):
        if x is w:
            continue
        rola = x.getRoleName()
        if stan(x, pyatspi.STATE_FOCUSABLE) and rola not in ROLE_BEZ_NAZWY:
            if not x.name.strip():
                blad("%s: %s bez nazwy (opis: %r, rodzic: %s)" % (gdzie, rola, x.description, opis(x.parent)))
        for l in set(litery_alt(x)):
            litery.setdefault(l, []).append(opis(x))
    for l, kto in sorted(litery.items()):
        if len(kto) > 1:
            blad("%s: Alt+%s ma %d kontrolek: %s" % (gdzie, l.upper(), len(kto), ", ".join(kto)))


def sprawdz_tab(w, gdzie, musi_byc=()):
    """Tab and Shift+Tab go round the whole window and come back: no trap."""
    start = czekaj(lambda: fokus(w), gdzie + ": fokus w oknie")
    if start is None:
        return
    for kierunek in ("Tab", "shift+Tab"):
        widziane = []
        wrocil = False
        w_sobie = 0
        for _ in range(60):
            klawisz(kierunek)
            f = czekaj(lambda: fokus(w), gdzie + ": fokus po " + kierunek)
            if f is None:
                return
            if os.environ.get("TENVIK_A11Y_GADAJ"):
                print("   ", gdzie, kierunek, opis(f), klucz(f), flush=True)
            if klucz(f) == klucz(start):
                if not widziane and w_sobie < 2:
                    # A label with a link takes one Tab for the link itself.
                    w_sobie += 1
                    continue
                wrocil = True
                break
            widziane.append(f)
        if not wrocil:
            ostatnie = ", ".join(opis(x) for x in widziane[-4:])
            blad("%s: %s nie wraca do %s (pułapka? ostatnie: %s)" % (gdzie, kierunek, opis(start), ostatnie))
        if not widziane and wrocil:
            blad("%s: %s nie przesuwa fokusu" % (gdzie, kierunek))
        nazwy = [x.name for x in widziane]
        for n in musi_byc:
            if kierunek == "Tab" and n not in nazwy:
                blad("%s: Tab nie dochodzi do „%s” (%s)" % (gdzie, n, nazwy))


def uruchom(argumenty):
    env = dict(os.environ)
    env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb"})
    return subprocess.Popen([TENVIK] + argumenty, env=env)


def glowne():
    return czekaj(lambda: okno("KELVARO Tenvik"), "okno główne", 30.0)


def main():
    pyatspi.Registry.registerEventListener(na_fokus, "object:state-changed:focused")
    rekord = os.path.join(KATALOG, "przyklad.tvk")
    shutil.copy(REKORD, rekord)

    # --- a record with a period holding a sub-period
    p = uruchom([rekord])
    w = glowne()
    if w is None:
        p.kill()
        return
    if w.getRoleName() != "frame":
        blad("okno główne ogłaszane jako „%s”, nie jako okno (frame)" % w.getRoleName())

    zakladki = [x for x in drzewo(w, False) if x.getRoleName() == "page tab"]
    nazwy_zakladek = [z.name for z in zakladki]
    print("zakładki:", nazwy_zakladek, flush=True)

    # The period list: rows in words.
    wiersze = [x.name for x in drzewo(w) if x.getRoleName() in ("table cell", "tree item", "list item")]
    for oczekiwany in ("okres 01-01-2000 – 31-12-2005",
                       "urlop bezpłatny 01-03-2002 – 30-06-2002, okres zawarty"):
        if oczekiwany not in wiersze:
            blad("wiersz listy okresów „%s” nie jest czytany (są: %s)" % (oczekiwany, wiersze))
    # The window-key strip is no Tab stop.
    for x in drzewo(w):
        if x.getRoleName() == "label" and len(x.name) == 12 and stan(x, pyatspi.STATE_FOCUSABLE):
            blad("pasek klucza okna „%s” przyjmuje fokus" % x.name)

    # Every tab, reached with Ctrl+Tab from a date field: names, letters, Tab.
    for i, nazwa in enumerate(nazwy_zakladek):
        if i > 0:
            klawisz("ctrl+Tab")
        pompuj(0.4)
        sprawdz_okno(w, "okno główne, zakładka „%s”" % nazwa)
        f = fokus(w)
        if f is None:
            blad("zakładka „%s”: po Ctrl+Tab nic nie ma fokusu" % nazwa)
        else:
            print("  fokus po Ctrl+Tab:", opis(f), flush=True)
        sprawdz_tab(w, "zakładka „%s”" % nazwa,
                    musi_byc=("Drukuj",) if nazwa == "Podsumowanie" else ())
        if nazwa == "Oś czasu":
            os_czasu = [x for x in drzewo(w) if x.name == "Oś czasu"]
            if not os_czasu or "okres 01-01-2000 – 31-12-2005" not in os_czasu[0].description:
                blad("oś czasu bez opisu tekstowego: %r" % [x.description for x in os_czasu])
    klawisz("ctrl+Tab")  # back to "Edycja danych"
    pompuj(0.4)

    # F1: the help topics, in the tree, by keyboard. A popup menu is no
    # top-level object of the application: a screen reader meets it through
    # the focus on its items.
    klawisz("F1")
    pozycja = czekaj(lambda: FOKUS[0] if FOKUS[0] is not None and FOKUS[0].getRoleName() == "menu item"
                     else None, "temat pomocy z fokusem po F1")
    if pozycja:
        tematy = [x.name for x in dzieci(pozycja.parent) if x.getRoleName() == "menu item"]
        if "Jak pracować samą klawiaturą?" not in tematy:
            blad("menu tematów nie ma tematu o klawiaturze: %s" % tematy)
        klawisz("Return")
        t = czekaj(lambda: okno("Jak? Dlaczego?"), "okno tematu po Enter")
        if t:
            sprawdz_okno(t, "okno tematu")
            klawisz("Escape")
            czekaj(lambda: okno("Jak? Dlaczego?") is None, "Esc zamyka okno tematu")

    # "Ustawienia" from the menu by its Alt letters; Esc is its cancel.
    klawisz("alt+p", "u")
    u = czekaj(lambda: okno("Ustawienia"), "okno „Ustawienia” po Alt+P, U")
    if u:
        sprawdz_okno(u, "„Ustawienia”")
        sprawdz_tab(u, "„Ustawienia”")
        klawisz("Escape")
        czekaj(lambda: okno("Ustawienia") is None, "Esc zamyka „Ustawienia”")

    # "O programie".
    klawisz("alt+c", "o")
    o = czekaj(lambda: okno("O programie"), "okno „O programie”")
    if o:
        sprawdz_okno(o, "„O programie”")
        sprawdz_tab(o, "„O programie”")
        klawisz("Escape")
        czekaj(lambda: okno("O programie") is None, "Esc zamyka „O programie”")

    # The period list from the keyboard: Tab into it selects a row, Enter
    # opens "Edycja dat".
    w = glowne()
    drzewo_okresow = [x for x in drzewo(w) if x.name == "Okresy zatrudnienia"]
    for _ in range(30):
        f = fokus(w)
        if f is not None and f.name == "Okresy zatrudnienia":
            break
        klawisz("shift+Tab")
    klawisz("Return")
    e = czekaj(lambda: okno("Edycja dat"), "„Edycja dat” po Enter na liście okresów")
    if e:
        sprawdz_okno(e, "„Edycja dat”")
        sprawdz_tab(e, "„Edycja dat”")
        klawisz("Escape")
        czekaj(lambda: okno("Edycja dat") is None, "Esc zamyka „Edycja dat”")

    # "Okresy zawarte..." on the selected row: Tab to the button, Space.
    for _ in range(30):
        f = fokus(w)
        if f is not None and f.name == "Okresy zawarte...":
            break
        klawisz("Tab")
    klawisz("space")
    z = czekaj(lambda: okno("Okresy zawarte"), "„Okresy zawarte”")
    if z:
        sprawdz_okno(z, "„Okresy zawarte”")
        sprawdz_tab(z, "„Okresy zawarte”")
        # A refused entry: the reason is an alert, and the field says it.
        pole = fokus(z)
        wpisz("01012001")
        klawisz("Return", "Return")
        alert = czekaj(lambda: [x for x in drzewo(z) if x.getRoleName() == "alert"],
                       "powód odmowy jako alert")
        if alert:
            powod = alert[0].name
            pola = [x for x in drzewo(z) if x.name in ("Okres zawarty od", "Okres zawarty do")]
            if not pola or not all(x.description == powod for x in pola):
                blad("pola dat nie mówią powodu „%s”: %s" % (powod, [(x.name, x.description) for x in pola]))
        klawisz("Escape")
        czekaj(lambda: okno("Okresy zawarte") is None, "Esc zamyka „Okresy zawarte”")

    # The print preview from "Drukuj" (Alt+D on the summary).
    klawisz("ctrl+Tab", "ctrl+Tab")
    pompuj(0.4)
    klawisz("alt+d")
    pw = czekaj(lambda: okno("Podgląd wydruku"), "„Podgląd wydruku” po Alt+D")
    if pw:
        pompuj(0.4)
        sprawdz_okno(pw, "„Podgląd wydruku”")
        sprawdz_tab(pw, "„Podgląd wydruku”")
        nazwy = [x.name for x in drzewo(pw)]
        for n in ("Pierwsza strona", "Poprzednia strona", "Następna strona", "Ostatnia strona", "Strona"):
            if n not in nazwy:
                blad("podgląd wydruku: brak kontrolki „%s”" % n)
        klawisz("alt+m")
        czekaj(lambda: okno("Podgląd wydruku") is None, "Alt+M zamyka podgląd")
    p.terminate()
    p.wait(20)

    # --- a new record: the close question is a message window.
    p = uruchom([])
    w = glowne()
    if w is None:
        p.kill()
        return
    klawisz("Return", "Return")  # the last 30 days, added
    klawisz("alt+F4")
    m = czekaj(lambda: okno("Pytanie"), "okno pytania przy zamykaniu")
    if m:
        sprawdz_okno(m, "okno komunikatu")
        f = fokus(m)
        if f is None or f.name != "Tak":
            blad("okno komunikatu: fokus nie zaczyna się na „Tak” (%s)" % (opis(f) if f else None))
        # Left to right after the body: "Anuluj", "Nie", "Tak".
        klawisz("Tab")
        f2 = fokus(m)
        klawisz("Tab")
        f3 = fokus(m)
        klawisz("Tab")
        f4 = fokus(m)
        if not f3 or f3.name != "Anuluj" or not f4 or f4.name != "Nie":
            blad("okno komunikatu: Tab nie idzie od lewej do prawej (%s, %s, %s)" % tuple(
                opis(x) if x else None for x in (f2, f3, f4)))
        # Esc is "Anuluj": back to the window, no save dialog.
        klawisz("Escape")
        czekaj(lambda: okno("Pytanie") is None, "Esc zamyka okno komunikatu")
        pompuj(0.5)
        if [x for x in dzieci(aplikacja()) if stan(x, pyatspi.STATE_SHOWING)
                and x.getRoleName() in ("dialog", "file chooser")]:
            blad("okno komunikatu: Esc otworzył okno zapisu zamiast wrócić do okna")
        if glowne() is None:
            blad("okno komunikatu: Esc zamknął program")
        # "Nie" closes without saving under a name.
        klawisz("alt+F4")
        m = czekaj(lambda: okno("Pytanie"), "okno pytania przy ponownym zamykaniu")
        if m:
            klawisz("Tab", "Tab", "Tab", "Return")
    try:
        p.wait(20)
    except subprocess.TimeoutExpired:
        blad("program nie zamknął się")
        p.kill()


if __name__ == "__main__":
    try:
        main()
    finally:
        if BLEDY:
            print("\n%d błędów dostępności" % len(BLEDY))
            sys.exit(1)
        print("dostępność: bez błędów")
