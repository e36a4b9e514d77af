// The report as an RTF document: one RTF page per report page, every text in
// a frame at its place on the page, lines and boxes as drawing shapes.
#pragma once

#include "report/PrzygotowanyRaport.h"

#include <QByteArray>
#include <QString>

namespace Raport {

QByteArray RtfRaportu(const TRaportPrzygotowany& Raport);

// Writes the document, replacing the file atomically. False with a Polish
// message naming the file.
bool ZapiszRtf(const TRaportPrzygotowany& Raport, const QString& NazwaPliku, QString& Blad);

} // namespace Raport
