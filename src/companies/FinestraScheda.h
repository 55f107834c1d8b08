#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class tqExplorerBar;

// The common shape of the company windows with one input card and no list
// (new, duplicate, delete): the card corInput0 placed on the window for the
// frame to lay out, the window's size in twips, and the answers shared by
// the three: leaving the card never asks to save.
class FinestraSchedaAzienda : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;

protected:
    FinestraSchedaAzienda(const QString &nome, const QString &didascalia, int larghezzaTwip, int altezzaTwip,
                          QWidget *parent);
    // Builds the frame over the window: call it once the card is built.
    void creaFrame();
    QLabel *etichetta(const QString &nome, const QString &testo);
    // Keeps a code box to capitals and digits while the user types ("ab-1 c" -> "AB1C").
    static void LegaSigla(QLineEdit *box);

    QWidget *m_card = nullptr;
    QGridLayout *m_griglia = nullptr;
    tqExplorerBar *m_frame = nullptr;
};
