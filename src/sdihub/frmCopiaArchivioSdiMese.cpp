/*
 * Runs the copy of one month's journals into its archive from a window whose choice of month comes
 * from FinestraMeseArchivio. On OK, SchedaValidate first requires a month folder and a valid
 * structure; SchedaConferma then calls ArchivioMensileHub::CopiaMese on the shared hub connection,
 * showing its progress in the wait window. An Errore becomes a message and a cancelled
 * confirmation.
 */
#include "sdihub/frmCopiaArchivioSdiMese.h"

#include "common/Errore.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"

#include <QCoreApplication>

namespace tg = tqGestioneTabelle;

frmCopiaArchivioSdiMese::frmCopiaArchivioSdiMese(QWidget *parent)
    : FinestraMeseArchivio(QStringLiteral("frmCopiaArchivioSdiMese"), QStringLiteral("Copia Archivio SdI Mese"),
                           ArchivioMensileHub::VoceZeroCopia, parent)
{
}

frmCopiaArchivioSdiMese::~frmCopiaArchivioSdiMese() = default;

void frmCopiaArchivioSdiMese::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    // The base goes first, so that whatever database name it leaves is cleared afterwards.
    FinestraMeseArchivio::InizializzaForm(cDatabase, nInput);
    cDatabase.clear();
}

void frmCopiaArchivioSdiMese::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Checks of single controls pass; the month is judged only when the whole card is confirmed.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    if (m_cartella.isEmpty()) {
        tqSistema::Messaggio(ArchivioMensileHub::MessaggioMeseNonSelezionato, tqSistema::vbCritical, windowTitle());
        Annulla = true;
        return;
    }
    if (!VerificaStruttura())
        Annulla = true;
}

void frmCopiaArchivioSdiMese::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    try {
        // The wait window, gone before any message.
        struct Attesa
        {
            // Leaving the try block destroys this object before the handler runs, so the wait
            // window is also gone when an error is shown.
            ~Attesa() { frmAttesa::Scarica(); }
        } attesa;
        frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, elaborazione in corso..."), false, 2);
        // Lets the wait window be drawn before the long work holds up the message loop.
        QCoreApplication::processEvents();
        (void)ArchivioMensileHub::CopiaMese(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub), VoceScelta(),
                                            m_cartella, [](const QString &testo) {
                                                frmAttesa::Istanza()->Msg(testo, false, 2);
                                                // CopiaMese runs on this thread, so each new text
                                                // needs its own turn of the loop to appear.
                                                QCoreApplication::processEvents();
                                            });
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
    }
}
