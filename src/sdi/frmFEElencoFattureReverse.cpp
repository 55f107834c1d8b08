/*
 * Runs the reverse-charge invoice list as a modal picker and returns the file name of the chosen
 * row. Scegli opens the window and waits in a local event loop; ElencoSeleziona accepts or refuses
 * the row, and closeEvent signals the end through Chiusa. An empty result means that nothing was
 * chosen.
 */
#include "sdi/frmFEElencoFattureReverse.h"

#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "sdi/ArchivioElencoFattureFE.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>

namespace tg = tqGestioneTabelle;

namespace {

constexpr int Larghezza = 10500;
constexpr int Altezza = 6750;

} // namespace

frmFEElencoFattureReverse::frmFEElencoFattureReverse(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmFEElencoFattureReverse"),
                      .didascalia = QStringLiteral("Elenco Fatture Reverse"),
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = 0,
                      .flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint},
                     parent)
{
    CreaFrame();
}

frmFEElencoFattureReverse::~frmFEElencoFattureReverse() = default;

void frmFEElencoFattureReverse::ElencoSeleziona(bool &lCancelUnload, QString &)
{
    // Cleared first, so a refused row cannot leave the name of an earlier choice behind.
    cNomeFileReverse.clear();
    using Esito = ArchivioElencoFattureFE::SceltaReverse::Esito;
    const ArchivioElencoFattureFE::SceltaReverse scelta =
        ArchivioElencoFattureFE(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
            .SceltaFatturaReverse(Frame()->IDRecord());
    switch (scelta.esito) {
    case Esito::Elaborata:
        tqSistema::Messaggio(QStringLiteral("Fattura già elaborata!"), tqSistema::vbCritical, windowTitle());
        lCancelUnload = true;
        return;
    case Esito::NonTrovata:
        // A row no longer among the reverse-charge ones (deleted meanwhile):
        // nothing is handed back and the list stays for another choice.
        lCancelUnload = true;
        return;
    case Esito::Libera:
        cNomeFileReverse = scelta.nomeFileXml;
        // Lets the window close, which leads to Chiusa and ends the wait in Scegli.
        lCancelUnload = false;
        return;
    }
}

void frmFEElencoFattureReverse::closeEvent(QCloseEvent *evento)
{
    // The base class decides first and may refuse to close; Chiusa is then not emitted and Scegli
    // goes on waiting.
    FinestraRecord::closeEvent(evento);
    if (evento->isAccepted())
        emit Chiusa();
}

QString frmFEElencoFattureReverse::Scegli(QWidget *proprietario)
{
    QPointer<frmFEElencoFattureReverse> w = new frmFEElencoFattureReverse(proprietario);
    // The window must outlive its closing, because Scegli deletes it itself after the loop.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowModality(Qt::ApplicationModal);
    w->cNomeFileReverse.clear();
    QString nome;
    QEventLoop attesa;
    connect(w, &frmFEElencoFattureReverse::Chiusa, &attesa, [&] {
        nome = w->cNomeFileReverse;
        attesa.quit();
    });
    // If the window is destroyed without closing, for example together with its owner, the loop
    // still ends and nome stays empty.
    connect(w, &QObject::destroyed, &attesa, &QEventLoop::quit);
    w->show();
    attesa.exec();
    // The QPointer is null if the window is already gone, and deleting null does nothing.
    delete w.data();
    return nome;
}
