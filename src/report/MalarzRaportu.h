// One painter for prepared pages: the preview, a printer and a PDF file all
// draw through it, so the three look alike.
#pragma once

#include "report/PrzygotowanyRaport.h"

#include <QString>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace Raport {

// Draws one page; Skala is device pixels per 96-dpi pixel, the painter's
// origin the paper's top-left corner. Draws a white paper first when Papier.
void RysujStrone(QPainter& Malarz, const TStronaRaportu& Strona, double Skala, bool Papier = false);

// Draws pages Od..Do (1-based, inclusive; Do 0 for the last) onto a paged
// device (a QPdfWriter or a QPrinter in full-page mode), each page at its own
// paper size. False with a Polish message when the device cannot be painted.
bool RysujStrony(const TRaportPrzygotowany& Raport, QPagedPaintDevice& Urzadzenie, QString& Blad,
                 int Od = 1, int Do = 0);

// The report as a PDF (fonts embedded) into a device or, replacing it
// atomically, into a file.
bool ZapiszPdf(const TRaportPrzygotowany& Raport, QIODevice& Cel, QString& Blad,
               const QString& Tytul = {});
bool ZapiszPdf(const TRaportPrzygotowany& Raport, const QString& NazwaPliku, QString& Blad,
               const QString& Tytul = {});

} // namespace Raport
