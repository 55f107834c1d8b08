// The register window: the inner cards that add, show and remove the
// attachments and the notifications of an e-invoice.
#include "sdi/frmFatturaElettronica.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/SchedaInternaAllegato.h"
#include "database/mDittaInLinea.h"
#include "einvoice/NomiFileSdi.h"
#include "framework/GrigliaRighe.h"
#include "framework/tqExplorerBar.h"
#include "sdi/AllegatiNotificheFE.h"
#include "sdi/NotificheSdi.h"
#include "sdi/TestiRegistroFE.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace tg = tqGestioneTabelle;

namespace {

// Input cards with an inner card.
constexpr quint8 SchedaNotifiche = 1;
constexpr quint8 SchedaAllegati = 2;
// The chosen-file lines.
constexpr int LineaAllegato = 68;
// Indexes into etcLabel. The text of each of these two labels also serves as the "a file is
// chosen" flag: the browse handlers clear it when nothing was picked, and the confirm methods test
// whether it is empty.
constexpr int LineaNotifica = 45;

const QString CRLF = QStringLiteral("\r\n");
const QString FileImportato = QStringLiteral("File importato: ");

// Yes and No, question icon, No the default.
constexpr int DomandaSiNo = tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2;

// A control's events seen before the control.
class Filtro : public QObject
{
public:
    // The parent given here owns the filter, so one built on the control it watches goes away
    // together with that control.
    Filtro(QObject *parent, std::function<bool(QEvent *)> f) : QObject(parent), m_f(std::move(f)) {}

protected:
    // A true from the callback swallows the event, so the watched control never receives it; false
    // lets it through.
    bool eventFilter(QObject *, QEvent *evento) override { return m_f(evento); }

private:
    std::function<bool(QEvent *)> m_f;
};

// Writes the id twice into one cell, as the text shown and as its numeric value. An id of 0 stands
// for a row that is not stored yet.
void ScriviId(GrigliaRighe *g, int riga, const QString &chiave, qint32 id)
{
    g->ImpostaCella(riga, chiave, QString::number(id), GrigliaRighe::Sinistra, Currency::daUnita(id));
}

// A store or a delete that failed and was rolled back.
void SegnalaFallimento(const std::exception &e, const QString &titolo)
{
    // Only tells the user and does not throw again, so the caller must bring the grid and its
    // counters back in line itself.
    tqSistema::Messaggio(QStringLiteral("Errore durante l'elaborazione dei dati!") + CRLF + CauseErrori::Eccezione(e),
                         tqSistema::vbCritical, titolo);
}

using RegistroFE::CartellaFatturePA;

} // namespace

void frmFatturaElettronica::CollegaSchedeInterne()
{
    // The chosen-file lines of the two inner cards.
    if (auto *g = qobject_cast<QGridLayout *>(corScheda2->layout()))
        g->addWidget(Etichetta(corScheda2, LineaAllegato), g->rowCount(), 0, 1, 3);
    // The attachment line goes into a fresh row below whatever the card holds, while this one has
    // the fixed row 1. Both span three columns.
    if (auto *g = qobject_cast<QGridLayout *>(corScheda1->layout()))
        g->addWidget(Etichetta(corScheda1, LineaNotifica), 1, 0, 1, 3, Qt::AlignTop);
    for (int i : {LineaAllegato, LineaNotifica}) {
        // A path is shown literally: with automatic text detection a name containing something
        // like "<b>" could be rendered as markup.
        etcLabel[i]->setTextFormat(Qt::PlainText);
        etcLabel[i]->setWordWrap(true);
    }

    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { cmdSfoglia_Click(); });
    connect(cmdNotificheSfoglia, &QPushButton::clicked, this, [this] { cmdNotificheSfoglia_Click(); });

    // The characters that a file name cannot hold are not typed.
    txtNomeFile->installEventFilter(new Filtro(txtNomeFile, [](QEvent *evento) {
        if (evento->type() != QEvent::KeyPress)
            return false;
        // Keys that produce no character, such as the arrows, have an empty text and must pass, or
        // the field could not be navigated.
        const QString testo = static_cast<QKeyEvent *>(evento)->text();
        return !testo.isEmpty() && std::any_of(testo.begin(), testo.end(), FileAllegati::CarattereVietato);
    }));

    connect(grdInput2, &GrigliaRighe::DoppioClic, this, [this](int, int) { grdInput2_Apri(); });
    // Enter (code 13) does the same as a double click on the row.
    connect(grdInput2, &GrigliaRighe::TastoGiu, this, [this](int &codice, int) {
        if (codice == 13)
            grdInput2_Apri();
    });
    connect(grdInput1, &GrigliaRighe::FuocoRicevuto, this, [this] { grdInput1_GotFocus(); });
}

// Builds a fresh archive object on each call over the shared company connection, so no copy of it
// is kept in the window.
AllegatiNotificheFE frmFatturaElettronica::ArchivioInterne() const
{
    return AllegatiNotificheFE(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// The folder depends on nCodRubrica alone, so the attachments of different e-invoices with the
// same nCodRubrica share it.
QString frmFatturaElettronica::CartellaAllegatiScheda() const
{
    return RegistroFE::PercorsoAllegatiCliente(QString::number(nCodRubrica));
}

// Reached from the window's Ctrl+F11 shortcut. The outcome is dropped on purpose; only an
// exception reaches the user.
void frmFatturaElettronica::SegnaInvioScartato(qint32 IDRecord)
{
    try {
        (void)ArchivioInterne().SegnaInvioScartato(IDRecord);
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

// The counterpart of SegnaInvioScartato, reached with Ctrl+F12 and handling failures the same way.
void frmFatturaElettronica::RipristinaInvio(qint32 IDRecord)
{
    try {
        (void)ArchivioInterne().RipristinaInvio(IDRecord);
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

// ---- Choosing the files -----------------------------------------------------------------

void frmFatturaElettronica::cmdSfoglia_Click()
{
    // This is the frame's own field, so a value written here is what ConfermaAllegato later reads
    // from aDati.
    cDato &nome = Frame()->aDati(DatoNomeFile);
    const QString percorso = FileAllegati::ScegliFile(this, QStringLiteral("Tutti i file (*.*)|*.*"));
    const QString estensione = FileAllegati::EstensioneFile(percorso);
    // Cancelled, or a name without "." (no extension to split off): no file chosen.
    if (percorso.isEmpty() || estensione.isEmpty()) {
        // Clearing the label is what marks "no file": cNomeFileImportato and cEstensioneFile keep
        // their former values on this path and must not be used as the test.
        etcLabel[LineaAllegato]->clear();
        nome.Valore(QString());
        return;
    }
    // The full path is kept apart from the name because the store needs the source file, while the
    // user may still change the name in the card.
    cNomeFileImportato = percorso;
    cEstensioneFile = estensione;
    const QString titolo = QFileInfo(percorso).fileName();
    // The name is stored without its extension, which travels in cEstensioneFile. With
    // "contratto.pdf" and ".pdf", 13 - 4 = 9 characters remain: "contratto". Joining the two again
    // gives the full file name.
    nome.Valore(titolo.left(titolo.size() - estensione.size()));
    etcLabel[LineaAllegato]->setText(FileImportato + percorso);
}

void frmFatturaElettronica::cmdNotificheSfoglia_Click()
{
    cDato &nome = Frame()->aDati(DatoNotificaFile);
    const QString fattura = etcNomeFile->text();
    QString percorso;
    // An invoice name shorter than four characters has no extension to cut, so the dialog is not
    // opened and the empty path below is handled like a cancelled choice.
    if (fattura.size() >= 4) {
        // Narrows the dialog to the notifications of this invoice: "ABC_00001.xml" loses its last
        // four characters and becomes "ABC_00001*.xml", which also finds "ABC_00001_RC_001.xml".
        // The same pattern serves as description and as filter, on the two sides of the bar.
        const QString radice = fattura.left(fattura.size() - 4) + QStringLiteral("*.xml");
        percorso = FileAllegati::ScegliFile(this, radice + QLatin1Char('|') + radice);
    }
    if (percorso.isEmpty()) {
        etcLabel[LineaNotifica]->clear();
        nome.Valore(QString());
        return;
    }
    // The field receives the bare file name for the checks; SalvaNotifica needs this full path to
    // reach the file.
    cPercorsoNotifica = percorso;
    nome.Valore(QFileInfo(percorso).fileName());
    etcLabel[LineaNotifica]->setText(FileImportato + percorso);
}

// ---- Opening an inner card ----------------------------------------------------------------

void frmFatturaElettronica::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &)
{
    if (nScheda == SchedaAllegati) {
        const int riga = grdInput2->RigaCorrente();
        // A modify with no current row is treated as an addition, since there is no row to load
        // the card from.
        if (nOperazione == tqFrame::SchedaInterna::Aggiungi || riga < 1) {
            // The file dialog opens at once with the card. If it is cancelled the card still
            // opens, with an empty file line that the confirmation sees as no file chosen.
            cmdSfoglia_Click();
            aDati[DatoDescrizioneFile].Valore(QString());
            aDati[DatoNote].Valore(QString());
            chkApri->setChecked(false);
            chkApri->setVisible(Frame()->IDRecord() != 0);
            // Label 55 is the link that opens the attachment and 54 its wait notice; neither
            // applies to a file that is not stored yet.
            etcLabel[55]->hide();
            etcLabel[54]->hide();
            cmdSfoglia->show();
            // Zero means the attachment has no stored id; SalvaAllegato returns the real one at
            // confirmation.
            nIDAllegato = 0;
            txtNomeFile->setEnabled(true);
            // Tells ConfermaAllegato to append a row to the grid instead of rewriting an existing
            // one.
            lNuovaRigaInterna = true;
        } else {
            chkApri->setChecked(false);
            chkApri->hide();
            cmdSfoglia->hide();
            // Besides informing the user, this non-empty text makes ConfermaAllegato treat the
            // file as already chosen, so a change of description or notes needs no new browse.
            etcLabel[LineaAllegato]->setText(QStringLiteral("Nome file completo: ") +
                                             grdInput2->TestoCella(riga, QStringLiteral("NomeFile")) +
                                             grdInput2->TestoCella(riga, QStringLiteral("EstensioneFile")));
            etcLabel[55]->setVisible(Frame()->IDRecord() != 0);
            etcLabel[54]->hide();
            aDati[DatoNomeFile].Valore(grdInput2->TestoCella(riga, QStringLiteral("NomeFile")));
            aDati[DatoDescrizioneFile].Valore(grdInput2->TestoCella(riga, QStringLiteral("DescrizioneFile")));
            aDati[DatoNote].Valore(grdInput2->TestoCella(riga, QStringLiteral("Note")));
            // From here on the window's members take over the row's identity, extension and source
            // path, because the confirmation reads them from the members and not from the grid.
            nIDAllegato = IdRiga(grdInput2, riga, QStringLiteral("IDAllegato"));
            cEstensioneFile = grdInput2->TestoCella(riga, QStringLiteral("EstensioneFile"));
            cNomeFileImportato = grdInput2->TestoCella(riga, QStringLiteral("NomeFileImportato"));
            // Despite its name this is now the row to rewrite, not a count: the confirmation
            // writes its cells at this index.
            nRigheAllegati = riga;
            // The name of an existing attachment is fixed; only its description and notes can be
            // edited.
            txtNomeFile->setEnabled(false);
            lNuovaRigaInterna = false;
        }
    } else if (nScheda == SchedaNotifiche) {
        // Notifications are only added (and deleted): a modify prepares nothing.
        if (nOperazione != tqFrame::SchedaInterna::Aggiungi) {
            // With the flag off, ConfermaNotifica returns at once and changes nothing.
            lNuovaRigaInterna = false;
            return;
        }
        cmdNotificheSfoglia_Click();
        lNuovaRigaInterna = true;
        // A stored e-invoice shown for viewing has no OK of its own: the inner card needs it.
        if (!lModificabile) {
            // grdInput1_GotFocus hides the button again once the card is closed and the
            // notification grid takes the focus.
            Frame()->ButtonOK()->setEnabled(true);
            Frame()->ButtonOK()->show();
        }
    }
}

// ---- Confirming an inner card --------------------------------------------------------------

bool frmFatturaElettronica::RifiutaSchedaInterna(const QString &testo, QWidget *fuoco, bool &Annulla)
{
    // Common refusal of a confirmation: the message comes first, then the focus goes to the
    // control to correct, so that the closing message box does not take it back.
    tqSistema::Messaggio(testo, tqSistema::vbCritical, windowTitle());
    Annulla = true;
    // A disabled control cannot take the focus, so it is left where it was.
    if (fuoco && fuoco->isEnabled())
        fuoco->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmFatturaElettronica::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    if (nScheda == SchedaAllegati)
        ConfermaAllegato(aDati, Annulla);
    else if (nScheda == SchedaNotifiche)
        ConfermaNotifica(aDati, Annulla);
}

// Collects the card's state into one structure and hands it to the shared confirmation with three
// callbacks: one stores, one reports a failed store, one updates the grid. The callbacks capture
// locals by reference, so they are valid only during this call.
void frmFatturaElettronica::ConfermaAllegato(DatiScheda &aDati, bool &Annulla)
{
    const qint32 idScheda = Frame()->IDRecord();
    // A copy is needed because the store callback clears lNuovaRigaInterna; the grid callback must
    // still know whether to append a row.
    const bool nuova = lNuovaRigaInterna;
    const SchedaInternaAllegato::Scheda scheda{
        .finestra = this,
        .frame = Frame(),
        .sfoglia = cmdSfoglia,
        .campoNome = txtNomeFile,
        .apri = chkApri,
        .attesa = etcLabel[54],
        .datoNomeFile = DatoNomeFile,
        .nome = aDati[DatoNomeFile].Valore().toString(),
        .fileScelto = !etcLabel[LineaAllegato]->text().isEmpty(),
        .nuovo = nuova,
        .estensione = cEstensioneFile,
        .origine = cNomeFileImportato,
        .cartella = idScheda != 0 ? CartellaAllegatiScheda() : QString(),
        .registrato = idScheda != 0,
    };
    const QString descrizione = aDati[DatoDescrizioneFile].Valore().toString();
    const QString note = aDati[DatoNote].Valore().toString();
    (void)SchedaInternaAllegato::Conferma(
        scheda,
        {.registra =
             [&] {
                 AllegatiNotificheFE::Allegato a;
                 // Zero for an addition, the row's stored id for a modify.
                 a.nID = nIDAllegato;
                 a.nIDFatturaElettronica = idScheda;
                 a.nCodRubrica = nCodRubrica;
                 a.cNomeFile = scheda.nome;
                 a.cEstensione = cEstensioneFile;
                 a.cDescrizione = descrizione;
                 a.cNote = note;
                 a.cOrigine = cNomeFileImportato;
                 // The returned id stays in the member so that the grid callback can write it into
                 // the row.
                 nIDAllegato = ArchivioInterne().SalvaAllegato(a, scheda.cartella, Orologio::Adesso());
                 lNuovaRigaInterna = false;
             },
         // Nothing was stored: the inner card closes, the grid showing what is stored.
         .fallito = [this](const std::exception &e, bool &) { SegnalaFallimento(e, windowTitle()); },
         // Before the first save the rows live in the grid only: the save stores them.
         .mostra =
             [&] {
                 // Drawing is suspended while the cells are filled and must be switched on again
                 // at the end of this callback.
                 grdInput2->Ridisegno(false);
                 if (nuova) {
                     grdInput2->AggiungiRiga();
                     // An added row is the last one, so the row count is also its index.
                     nRigheAllegati = grdInput2->Righe();
                 }
                 const int riga = nRigheAllegati;
                 grdInput2->ImpostaCella(riga, QStringLiteral("NomeFile"), scheda.nome, GrigliaRighe::ACapo);
                 grdInput2->ImpostaCella(riga, QStringLiteral("DescrizioneFile"), descrizione, GrigliaRighe::ACapo);
                 grdInput2->ImpostaCella(riga, QStringLiteral("Note"), note, GrigliaRighe::ACapo);
                 grdInput2->AdattaAltezzaRiga(riga);
                 // On an e-invoice not saved yet the id is still 0, which later lets a delete drop
                 // the row without touching the archive.
                 ScriviId(grdInput2, riga, QStringLiteral("IDAllegato"), nIDAllegato);
                 grdInput2->TestoCella(riga, QStringLiteral("EstensioneFile"), cEstensioneFile);
                 // The source path is needed in the grid only until the first save;
                 // SchedaInternaVisualizza reads it back when such a row is reopened.
                 if (idScheda == 0)
                     grdInput2->TestoCella(riga, QStringLiteral("NomeFileImportato"), cNomeFileImportato);
                 grdInput2->RigaCorrente(riga);
                 grdInput2->Ridisegno(true);
                 DimensionaColonneAllegati();
             }},
        Annulla);
    // Link 69 opens the selected attachment, so it needs at least one row and a stored e-invoice.
    etcLabel[69]->setVisible(grdInput2->Righe() > 0 && idScheda != 0);
}

void frmFatturaElettronica::ConfermaNotifica(DatiScheda &aDati, bool &Annulla)
{
    // Notifications are not changed: a modify has nothing to confirm.
    if (!lNuovaRigaInterna)
        return;
    const QString nome = aDati[DatoNotificaFile].Valore().toString();
    // The checks run from the cheapest to the most specific: file chosen, name present, name well
    // formed, name belonging to this invoice, then the frame's own validation. Nothing is written
    // before they have all passed.
    if (etcLabel[LineaNotifica]->text().isEmpty()) {
        RifiutaSchedaInterna(QStringLiteral("Nessun file selezionato!"), cmdNotificheSfoglia, Annulla);
        return;
    }
    if (nome.isEmpty()) {
        RifiutaSchedaInterna(QStringLiteral("Il campo ") + aDati[DatoNotificaFile].Etichetta() +
                                 QStringLiteral(" è obbligatorio!"),
                             cmdNotificheSfoglia, Annulla);
        return;
    }
    // An empty text means the name is valid; otherwise it is the reason shown to the user.
    if (const QString motivo = NomiFileSdi::VerificaNomeNotifica(nome); !motivo.isEmpty()) {
        RifiutaSchedaInterna(motivo, cmdNotificheSfoglia, Annulla);
        return;
    }
    // The invoice file name derived from the notification's name must equal the one on screen, so
    // a notification of another invoice is refused.
    if (mFatturaElettronica::FileFatturaNotifica(nome) != etcNomeFile->text()) {
        RifiutaSchedaInterna(QStringLiteral("File Notifica non corrispondente con la Fattura selezionata!"),
                             cmdNotificheSfoglia, Annulla);
        return;
    }
    bool cancel = false;
    Frame()->DatiValidate(cancel, DatoNotificaFile);
    if (cancel) {
        Annulla = true;
        cmdNotificheSfoglia->setFocus(Qt::OtherFocusReason);
        return;
    }
    const qint32 idScheda = Frame()->IDRecord();
    // Only a stored e-invoice takes notifications (the card is refused on a new one).
    if (idScheda <= 0)
        return;

    // The row is put in the grid before the store is tried, and taken out again if that fails.
    grdInput1->Ridisegno(false);
    grdInput1->AggiungiRiga();
    nRigheNotifiche = grdInput1->Righe();
    const int riga = nRigheNotifiche;
    // Sequence number and type are both read from the notification's file name, not from its
    // content.
    grdInput1->TestoCella(riga, QStringLiteral("Progressivo"), mFatturaElettronica::ProgressivoNotifica(nome, false));
    grdInput1->ImpostaCella(riga, QStringLiteral("DescrizioneNotifica"),
                            mFatturaElettronica::TestoTipoNotifica(mFatturaElettronica::TipoNotifica(nome, false)),
                            GrigliaRighe::ACapo);
    // A provisional 0, replaced by the real id as soon as the store succeeds.
    ScriviId(grdInput1, riga, QStringLiteral("IDNotifica"), 0);
    grdInput1->TestoCella(riga, QStringLiteral("NomeFile"), nome);
    grdInput1->AdattaAltezzaRiga(riga);
    grdInput1->RigaCorrente(riga);
    grdInput1->Ridisegno(true);
    DimensionaColonneNotifiche();

    AllegatiNotificheFE::EsitoNotifica esito;
    bool salvata = false;
    try {
        esito = ArchivioInterne().SalvaNotifica(idScheda, cPercorsoNotifica, CartellaFatturePA());
        ScriviId(grdInput1, riga, QStringLiteral("IDNotifica"), esito.nID);
        lNuovaRigaInterna = false;
        // The follow-up is kept outside the try block: an exception from the reread must not be
        // taken for a failed store, which would remove the row of a stored notification.
        salvata = true;
    } catch (const std::exception &e) {
        // Nothing was stored: the row leaves the grid.
        grdInput1->RimuoviRiga(riga);
        // The count must follow the removal, since the row added above is gone.
        nRigheNotifiche = grdInput1->Righe();
        DimensionaColonneNotifiche();
        SegnalaFallimento(e, windowTitle());
    }
    if (salvata) {
        Frame()->RileggeDatabase();
        if (esito.lScarto)
            tqSistema::Messaggio(QStringLiteral("La Fattura è stata scartata.") + CRLF +
                                     QStringLiteral("Occorre, pertanto, correggere gli errori e rigenerare la "
                                                    "Fattura Elettronica."),
                                 tqSistema::vbInformation, windowTitle());
    }
    // Runs after success and failure alike, because the grid's rows were touched in both cases.
    VerificaNotifiche();
    etcLabel[40]->setVisible(grdInput1->Righe() > 0 && idScheda != 0);
}

// ---- Deleting a row ---------------------------------------------------------------------------

void frmFatturaElettronica::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &)
{
    // Any card other than the two known ones gives no grid, and the delete does nothing.
    GrigliaRighe *griglia = nScheda == SchedaAllegati ? grdInput2 : nScheda == SchedaNotifiche ? grdInput1 : nullptr;
    if (!griglia)
        return;
    const int riga = griglia->RigaCorrente();
    if (riga < 1)
        return;
    // Read before the question and the delete; a value of 0 means an e-invoice not saved yet.
    const qint32 idScheda = Frame()->IDRecord();
    QString domanda;
    if (nScheda == SchedaAllegati)
        domanda = QStringLiteral("Confermi l'eliminazione dell'allegato ") + CRLF +
                  griglia->TestoCella(riga, QStringLiteral("NomeFile")).trimmed() + QLatin1Char('?');
    else
        domanda = QStringLiteral("Confermi l'eliminazione della notifica") + CRLF +
                  griglia->TestoCella(riga, QStringLiteral("Progressivo")).trimmed() + QStringLiteral(" - ") +
                  griglia->TestoCella(riga, QStringLiteral("DescrizioneNotifica")).trimmed() + QLatin1Char('?');
    if (tqSistema::Messaggio(domanda, DomandaSiNo, windowTitle()) != tqSistema::vbYes)
        return;

    // The archive goes first and the grid second: an exception leaves by the return below, with
    // the row still in place.
    try {
        if (nScheda == SchedaAllegati) {
            // Rows without an id exist only in the grid, so there is nothing to delete in the
            // archive for them.
            const qint32 id = IdRiga(griglia, riga, QStringLiteral("IDAllegato"));
            if (id > 0)
                ArchivioInterne().EliminaAllegato(id, CartellaAllegatiScheda());
        } else {
            ArchivioInterne().EliminaNotifica(IdRiga(griglia, riga, QStringLiteral("IDNotifica")), idScheda,
                                              CartellaFatturePA());
        }
    } catch (const std::exception &e) {
        // Nothing was deleted: the row stays.
        SegnalaFallimento(e, windowTitle());
        return;
    }

    griglia->RimuoviRiga(riga);
    // Selects the row above the deleted one, or the first. Deleting row 3 of 5 selects row 2;
    // deleting row 1 of 3 selects row 1. With no rows left, no selection is made.
    if (griglia->Righe() > 0)
        griglia->RigaCorrente(std::min(riga > 1 ? riga - 1 : 1, griglia->Righe()));
    if (nScheda == SchedaAllegati) {
        nRigheAllegati = griglia->Righe();
        DimensionaColonneAllegati();
        etcLabel[69]->setVisible(griglia->Righe() > 0 && idScheda != 0);
    } else {
        nRigheNotifiche = griglia->Righe();
        DimensionaColonneNotifiche();
        VerificaNotifiche();
        etcLabel[40]->setVisible(griglia->Righe() > 0 && idScheda != 0);
        // As after an added notification, the frame reads the record again; attachments do not
        // need this step.
        Frame()->RileggeDatabase();
    }
}

// Nothing to undo: opening a card fills only fields and members, and the grid and the archive
// change only on confirmation.
void frmFatturaElettronica::SchedaInternaAnnulla(DatiScheda &, quint8, bool) {}

// ---- Small handlers -----------------------------------------------------------------------------

void frmFatturaElettronica::grdInput2_Apri()
{
    // Opens the card only when the window is editable and the card is not already showing.
    if (lModificabile && corScheda2->isHidden())
        Frame()->ModificaSchedaInterna();
}

void frmFatturaElettronica::grdInput1_GotFocus()
{
    // Takes back the OK button that SchedaInternaVisualizza showed for adding a notification to an
    // e-invoice open for viewing; while the card is open the button must stay.
    if (corScheda1->isHidden() && !lModificabile)
        Frame()->ButtonOK()->hide();
}
