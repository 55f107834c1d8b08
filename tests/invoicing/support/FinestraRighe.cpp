/*
 * Wires an EditorRigheFattura to a real grid in a bare window, turning the editor's callbacks into
 * log entries and sending the grid's function keys back to it.
 */
#include "FinestraRighe.h"

#include <QtTest>

FinestraRighe::FinestraRighe()
{
    setObjectName(QStringLiteral("frmFatturaImmediata"));
    setWindowTitle(QStringLiteral("Fatture / Parcelle - Prima o Unica Numerazione"));
    resize(700, 420);
    txtNominativo = new QLineEdit(this);
    txtNominativo->setObjectName(QStringLiteral("txtNominativo"));
    txtNominativo->setGeometry(20, 20, 120, 24);
    grdInput0 = new GrigliaRighe(this);
    grdInput0->setObjectName(QStringLiteral("grdInput0"));
    grdInput0->setGeometry(20, 60, 640, 300);
    setTabOrder(txtNominativo, grdInput0);
    stato.lInserimento = true;
    righe = std::make_unique<EditorRigheFattura>(stato, this);
    righe->Inizializza(grdInput0);
    righe->richiami.CalcolaTotali = [this] { log << QStringLiteral("CalcolaTotali"); };
    righe->richiami.AggiornaPannello = [this] { log << QStringLiteral("AggiornaPannello"); };
    righe->richiami.ImpostaVisibilitaTotali = [this](bool nascondi) {
        log << (nascondi ? QStringLiteral("Visibilita(true)") : QStringLiteral("Visibilita(false)"));
    };
    // F2, F4 and F7 go to the editor as the invoice window hands them over.
    connect(
        grdInput0, &GrigliaRighe::TastoGiu, this,
        [this](int &codice, int) {
            // codice is a reference: the 0 written here reaches the emitter, because the direct
            // connection runs this lambda before the emit returns. 113 and 115 share one handler.
            if (codice == 113 || codice == 115) {
                codice = 0;
                righe->TastoF2F4();
            } else if (codice == 118) {
                codice = 0;
                righe->TastoF7();
            }
        },
        Qt::DirectConnection);
}

void FinestraRighe::mostra()
{
    show();
    activateWindow();
    // On failure QVERIFY returns from mostra() alone, so the grid gets no focus while the calling
    // test goes on.
    QVERIFY(QTest::qWaitForWindowActive(this));
    grdInput0->setFocus();
}

QString FinestraRighe::celle(int riga, const QList<int> &colonne) const
{
    QStringList testi;
    // An empty cell keeps its place: the texts "a", "" and "b" give "a||b".
    for (int c : colonne)
        testi << grdInput0->TestoCella(riga, c);
    return testi.join(QLatin1Char('|'));
}
