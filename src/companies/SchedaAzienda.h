#pragma once

#include "framework/FinestraRecord.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The pieces shared by the company windows with one input card and no list
// (new, duplicate, delete), which derive from FinestraRecord.
namespace SchedaAzienda {

// What such a window is: a dialog of 9000 x 4800 twips without a list.
FinestraRecord::Forma Forma(const QString &nome, const QString &didascalia, quint8 numeroDati);

// Builds the card corInput0 on the window, for the frame to lay out, and
// returns its grid (the card is the grid's parent widget).
QGridLayout *Crea(QWidget *finestra);

// A caption of the card that wraps over more lines; returns it.
QLabel *ACapo(QLabel *etichetta);

// Keeps a code box to capitals and digits while the user types ("ab-1 c" -> "AB1C").
void LegaSigla(QLineEdit *box);

} // namespace SchedaAzienda
