/*
 * Shows the company catalogue as a list and opens the company chosen, or only hands the row back
 * when used as a lookup. The list belongs to the frame of FinestraRecord; RigaCorrente reads its
 * current row for both the selection and the F12 restore. Three function keys run maintenance work
 * on the archives: each handler runs inside GuardiaEventi, shows the warnings gathered, and
 * reports success only when no company is in line afterwards. F11 and F9 also reread the list,
 * since they can change the catalogue beneath it.
 */
#include "companies/frmApri.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "companies/ArchivioAziende.h"
#include "companies/mCataloghi.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"
#include "platform/GuardiaEventi.h"

#include <QShortcut>

namespace {

// A key's work: nothing escapes the key's handler.
const GuardiaEventi::Modo ModoTasti{ArchivioAziende::TitoloApri};

// Tells what the catalogue's rebuild or the conversion had to say, in order.
void mostraAvvisi(const QList<mCataloghi::Avviso> &avvisi)
{
    // Serious notices get the critical icon and an empty title; the others keep the title they
    // carry.
    for (const mCataloghi::Avviso &a : avvisi)
        if (a.grave)
            tqSistema::Messaggio(a.testo, tqSistema::vbCritical, QString());
        else
            tqSistema::Messaggio(a.testo, tqSistema::vbExclamation, a.titolo);
}

} // namespace

frmApri::frmApri(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmApri"),
                      .didascalia = ArchivioAziende::TitoloApri,
                      .larghezza = 10500,
                      .altezza = 6750,
                      .flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
                     parent)
{
    // Ties each key to a member function, so a further key needs one more row here and its
    // handler.
    const struct
    {
        Qt::Key tasto;
        void (frmApri::*azione)();
    } tasti[] = {{Qt::Key_F11, &frmApri::TastoF11}, {Qt::Key_F12, &frmApri::TastoF12}, {Qt::Key_F9, &frmApri::TastoF9}};
    for (const auto &t : tasti) {
        auto *scorciatoia = new QShortcut(QKeySequence(t.tasto), this);
        // With the window context the key works whichever control of this window has the focus,
        // the list included.
        scorciatoia->setContext(Qt::WindowShortcut);
        connect(scorciatoia, &QShortcut::activated, this, t.azione);
    }
    CreaFrame();
}

void frmApri::InizializzaForm(QString &cDatabase, quint8 &)
{
    // The name is appended with no separator, so the path must already end with one.
    cDatabase = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoArchivi) + QStringLiteral("CatalogoDitte");
}

bool frmApri::RigaCorrente(QString &cCodice, QString &cNome) const
{
    // The frame, its model or the data may not be there yet; each step passes on a null pointer,
    // and the test below turns it into "no row".
    const tqModelloElenco *modello = Frame() ? Frame()->ModelloElenco() : nullptr;
    const VistaElenco *vista = modello ? modello->Dati() : nullptr;
    // An empty list and a position before the first or after the last row all count as no current
    // row, and the two output strings are left untouched.
    if (!vista || vista->RecordCount() == 0 || vista->Bof() || vista->Eof())
        return false;
    const int codice = vista->IndiceCampo(QStringLiteral("Codice"));
    const int nome = vista->IndiceCampo(QStringLiteral("Descrizione"));
    // Without the code column there is nothing to identify the company, so the call fails; a
    // missing description column only gives an empty name.
    if (codice < 0)
        return false;
    cCodice = vista->Valore(vista->Posizione(), codice).toString();
    cNome = nome < 0 ? QString() : vista->Valore(vista->Posizione(), nome).toString();
    return true;
}

void frmApri::ElencoSeleziona(bool &lCancelUnload, QString &)
{
    QString codice;
    QString nome;
    if (!RigaCorrente(codice, nome)) {
        // With no row to open, the selection is cancelled through the caller's flag.
        lCancelUnload = true;
        return;
    }
    // As a lookup the window only hands the row back.
    if (Frame()->InRicerca())
        return;
    // The company chosen is already in line, so closing and reopening it would be wasted work.
    if (codice == mDittaInLinea::CodiceAziendaInLinea())
        return;
    // The order matters: the old company is closed while its code is still the one in line, then
    // the code changes, and ApriAzienda opens whatever code is set at that point.
    mDittaInLinea::ChiudiAzienda(false, true);
    mDittaInLinea::ImpostaAziendaInLinea(codice);
    mDittaInLinea::ApriAzienda(true);
}

void frmApri::TastoF11()
{
    GuardiaEventi::Esegui(
        [this] {
            QList<mCataloghi::Avviso> avvisi;
            // The result tells whether a company is in line again after the rebuild; the closing
            // message is shown only when it is not.
            const bool inLinea = ArchivioAziende::RicostruisciCatalogoERiapri(avvisi);
            mostraAvvisi(avvisi);
            // The rebuild can change the catalogue's rows, so the list must be read again before
            // the user selects from it.
            Frame()->RileggeDatabase();
            if (!inLinea)
                tqSistema::Messaggio(QStringLiteral("Operazione eseguita con successo!"), tqSistema::vbInformation,
                                     QStringLiteral("Ricostruzione catalogo"));
        },
        ModoTasti);
}

void frmApri::TastoF12()
{
    GuardiaEventi::Esegui(
        [this] {
            QString codice;
            QString nome;
            // Both strings are needed for the question below; without a current row the key does
            // nothing.
            if (!RigaCorrente(codice, nome))
                return;
            // Any answer but Yes leaves before the archives are touched.
            if (tqSistema::Messaggio(QStringLiteral("AVVERTIMENTO!!! Si è sicuri di voler ripristinare l'ultimo backup "
                                                    "automatico dell'azienda ") +
                                         codice + QLatin1Char(' ') + nome + QStringLiteral(" ? "),
                                     tqSistema::vbQuestion + tqSistema::vbYesNo,
                                     ArchivioAziende::TitoloRipristinoCopie) != tqSistema::vbYes)
                return;
            QStringList avvisi;
            // An Errore is caught here so that its text appears under the restore's own title and
            // the success message is skipped; other exceptions go on to GuardiaEventi.
            try {
                (void)ArchivioAziende::RipristinaCopieAutomatiche(codice, avvisi);
            } catch (const Errore &e) {
                tqSistema::Messaggio(e.Descrizione(), tqSistema::vbExclamation, ArchivioAziende::TitoloRipristinoCopie);
                return;
            }
            for (const QString &avviso : avvisi)
                tqSistema::Messaggio(avviso, tqSistema::vbExclamation, ArchivioAziende::TitoloRipristinoCopie);
            // The company in line is asked for after the restore, not before, so the message
            // depends on the state the restore left behind.
            if (mDittaInLinea::CodiceAziendaInLinea().isEmpty())
                tqSistema::Messaggio(QStringLiteral("Operazione eseguita con successo!"), tqSistema::vbInformation,
                                     ArchivioAziende::TitoloRipristinoCopie);
        },
        ModoTasti);
}

void frmApri::TastoF9()
{
    GuardiaEventi::Esegui(
        [this] {
            const QString titolo = QStringLiteral("Importazione da Dolvenstra");
            // Checked before the instructions are shown, so that the user is not asked to prepare
            // folders for a conversion that cannot run.
            if (!mCataloghi::ConversioneDisponibile()) {
                tqSistema::Messaggio(mCataloghi::MessaggioConversioneNonDisponibile, tqSistema::vbInformation, titolo);
                return;
            }
            const QString acapo = QStringLiteral("\r\n");
            const QString istruzioni =
                QStringLiteral("Istruzioni operative:") + acapo +
                QStringLiteral("1)Prelevare la cartella Dolvenstra dal cliente") + acapo +
                QStringLiteral("2)Rinominare tale cartella in Velmorasti") + acapo +
                QStringLiteral("3)Eliminare la cartella SYSTEM") + acapo +
                QStringLiteral("4)Sostituire il file CatalogoDitte con uno dei nostri anche vuoto") + acapo +
                QStringLiteral("Se sono state eseguite le precedenti operazioni, premere Sì per procedere con "
                               "l'importazione dei dati.") +
                acapo + QStringLiteral("Infine inviare la cartella Velmorasti al cliente.");
            // vbDefaultButton2 makes No the default button, so pressing Enter by habit does not
            // start the import.
            if (tqSistema::Messaggio(istruzioni,
                                     tqSistema::vbQuestion + tqSistema::vbYesNo + tqSistema::vbDefaultButton2,
                                     QStringLiteral("Importazione da Dolvenstra a Velmorasti")) != tqSistema::vbYes)
                return;
            QList<mCataloghi::Avviso> avvisi;
            // Same pattern as F11: warnings first, then the list reread, then the success message
            // if no company is in line.
            const bool inLinea = ArchivioAziende::ImportaArchiviPrecedentiERiapri(avvisi);
            mostraAvvisi(avvisi);
            Frame()->RileggeDatabase();
            if (!inLinea)
                tqSistema::Messaggio(QStringLiteral("Operazione eseguita con successo!"), tqSistema::vbInformation,
                                     titolo);
        },
        ModoTasti);
}
