#pragma once

#include "printing/SelezioneBollettini.h"

#include <QList>
#include <QString>

class QWidget;

// The postal payment slips: one landscape page per slip, each text printed
// twice, on the left part of the slip and on its right part. The texts land
// where the typed offsets put them on the pre-printed forms, or, when a
// picture of the blank slip is given, over that picture at fixed places.
namespace StampaBollettini {

// The picture of the blank slip ("Bollettino.jpg", whatever its letter
// case): the company's copy wins over the program's; "" when neither folder
// holds one. Only regular files count.
QString FileBollettino(const QString &cartellaAzienda, const QString &cartellaProgramma);

// Prints the slips on one new print job owned by the window, with the
// vertical and horizontal offsets in whole millimetres (unused with a
// picture). False when the job did not start (nothing printed) or could not
// be written.
bool Stampa(QWidget *proprietario, const QList<RigaBollettino> &righe, qint16 verticale, qint16 orizzontale,
            const QString &immagine);

} // namespace StampaBollettini
