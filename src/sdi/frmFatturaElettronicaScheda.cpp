// The register window: set-up, a new e-invoice, the load of a stored one
// and the card's checks.
#include "sdi/frmFatturaElettronica.h"

#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "framework/DefinizioneDato.h"
#include "framework/GrigliaRighe.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "sdi/ArchivioRegistroFE.h"
#include "sdi/LetturaRegistroFE.h"
#include "sdi/NotificheSdi.h"
#include "sdi/TestiRegistroFE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace tg = tqGestioneTabelle;

namespace {

// Session key under which the ID of the invoice to turn into an e-invoice is handed over;
// IDSessione reads it.
const QString SessioneNuova = QStringLiteral("IDFatturaEmessaElettronica");
const QString EditoreFatture = QStringLiteral("frmFatturaImmediata");
const QString CrLf = QStringLiteral("\r\n");

// Where the tax code of the intermediary's operator is configured: a card
// transmitted under it is refused.
const QString ChiaveIntermediario = RegistroFE::ChiaveImpostazioni();
const QString NomeIntermediario = QStringLiteral("CodiceFiscaleIntermediario");

using F = frmFatturaElettronica;

// The card's fields; leaving the invoice number runs its check (as Enter does).
const DefinizioneDato Definizioni[] = {
    {.n = F::DatoFattura,
     .controllo = "txtFattura",
     .etichetta = "Fattura",
     .lunghezza = 15,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = F::DatoTipoDocumento, .controllo = "cmbTipoDocumento", .etichetta = "Tipo Documento"},
    {.n = F::DatoAutoTD01, .controllo = "chkAutoTD01"},
    {.n = F::DatoNomeFile, .controllo = "txtNomeFile", .etichetta = "Nome del file", .lunghezza = 55},
    {.n = F::DatoDescrizioneFile,
     .controllo = "txtDescrizioneFile",
     .etichetta = "Descrizione del file",
     .lunghezza = 100},
    {.n = F::DatoNote, .controllo = "txtNote", .etichetta = "Note"},
    {.n = F::DatoApri, .controllo = "chkApri", .etichetta = "Apri file alla conferma"},
    {.n = F::DatoNotificaFile, .controllo = "txtNotificaFile"},
};

// Fixed widths of the grids' columns, in the grid's units.
constexpr int LarghezzaNomeAllegato = 200;
constexpr int LarghezzaNoteAllegato = 200;
constexpr int LarghezzaProgressivo = 100;

// Builds a new reader over the shared connection of the company database at each call, so no
// reader is kept between one card and the next.
LetturaRegistroFE Lettura()
{
    return LetturaRegistroFE(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// The session holds the ID as a value to convert: one that is missing or is not a number gives 0,
// which SchedaAggiungi takes as "no invoice chosen".
qint32 IDSessione()
{
    return qint32(mDittaInLinea::ValoriSessione(SessioneNuova).toLongLong());
}

// Gives a folder's path ready for a file name to be appended: "C:/dati" becomes "C:/dati/", while
// "C:/dati/" stays as it is. An empty path stays empty, since a lone slash would point at the root
// of the disk.
QString Cartella(int slot)
{
    QString c = tg::Percorso(slot);
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    return c;
}

// A file of the folder that is there: a regular file, not a link.
bool FilePresente(const QString &cPercorso)
{
    // The link test is needed because isFile follows links and would be true for a link to a
    // regular file.
    const QFileInfo fi(cPercorso);
    return !fi.isSymLink() && fi.isFile();
}

} // namespace

void frmFatturaElettronica::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    lRicercaAttiva = false;
}

// Sets up the window: fields, list of document types, the two grids, folders, then the tidying of
// the register. The steps share one try, so the first that throws is reported and those after it
// are skipped. The folder paths stored here are the ones SchedaAzzera, SchedaCarica and
// ConfrontaConFile read later through Cartella.
void frmFatturaElettronica::InizializzaInput(DatiScheda &aDati)
{
    try {
        ApplicaDefinizioni(aDati, this, Definizioni);

        // After a new e-invoice is saved no other new one follows.
        Frame()->DisabilitaAutoIns = true;

        {
            // Filled as a list that has no entry chosen yet: the new card chooses one.
            const QSignalBlocker blocco(cmbTipoDocumento);
            cmbTipoDocumento->clear();
            cmbTipoDocumento->addItems(RegistroFE::VociTipoDocumento());
            cmbTipoDocumento->setCurrentIndex(-1);
        }

        grdInput2->Ridisegno(false);
        // The description column takes what the two fixed ones leave: with 1000 available it gets
        // 1000 - 200 - 200 = 600. With 300 the difference is -100, and qMax turns it into 0.
        const int larghezza2 = grdInput2->LarghezzaDisponibile();
        grdInput2->AggiungiColonna(QStringLiteral("NomeFile"), QStringLiteral("Nome del file"), LarghezzaNomeAllegato);
        grdInput2->AggiungiColonna(QStringLiteral("DescrizioneFile"), QStringLiteral("Descrizione del file"),
                                   qMax(0, larghezza2 - LarghezzaNomeAllegato - LarghezzaNoteAllegato));
        grdInput2->AggiungiColonna(QStringLiteral("Note"), QStringLiteral("Note"), LarghezzaNoteAllegato);
        // The columns without a heading and with zero width carry data for the code, which finds
        // them by name. CaricaAllegati fills them together with the visible ones.
        grdInput2->AggiungiColonna(QStringLiteral("IDAllegato"), QString(), 0, false);
        grdInput2->AggiungiColonna(QStringLiteral("EstensioneFile"), QString(), 0, false);
        grdInput2->AggiungiColonna(QStringLiteral("NomeFileImportato"), QString(), 0, false);
        grdInput2->Ridisegno(true);
        // The wrapper is attached once the columns exist; insertion through it is switched off.
        objGrigliaAllegati = std::make_unique<cDataGrid>();
        objGrigliaAllegati->Inizializza(grdInput2);
        objGrigliaAllegati->DisabilitaInserimento(true);

        grdInput1->Ridisegno(false);
        // Same scheme with a single fixed column: of 1000 available, the description gets 900.
        const int larghezza1 = grdInput1->LarghezzaDisponibile();
        grdInput1->AggiungiColonna(QStringLiteral("Progressivo"), QStringLiteral("Progressivo"), LarghezzaProgressivo);
        grdInput1->AggiungiColonna(QStringLiteral("DescrizioneNotifica"), QStringLiteral("Descrizione Notifica"),
                                   qMax(0, larghezza1 - LarghezzaProgressivo));
        // The file name kept in the zero-width column is what the DatoNotificaFile check compares
        // to find a notification already present.
        grdInput1->AggiungiColonna(QStringLiteral("IDNotifica"), QString(), 0, false);
        grdInput1->AggiungiColonna(QStringLiteral("NomeFile"), QString(), 0, false);
        grdInput1->Ridisegno(true);
        objGrigliaNotifiche = std::make_unique<cDataGrid>();
        objGrigliaNotifiche->Inizializza(grdInput1);
        objGrigliaNotifiche->DisabilitaInserimento(true);

        // The folders of the e-invoices and of the attachments, made when missing.
        const QString azienda = Cartella(tg::PercorsoAzienda);
        // Cartella has already closed the company path with a slash, so the subfolder is simply
        // appended. The slots must be set before the loop below, which reads the same paths back
        // to create the folders.
        tg::Percorso(tg::PercorsoFatturePA, azienda + QStringLiteral("FatturePA/"));
        tg::Percorso(tg::PercorsoAllegati, azienda + QStringLiteral("Allegati/"));
        for (const int slot : {int(tg::PercorsoFatturePA), int(tg::PercorsoAllegati)})
            if (!QDir().mkpath(Cartella(slot)))
                tqSistema::Messaggio(QStringLiteral("Impossibile creare la cartella ") + Cartella(slot),
                                     tqSistema::vbCritical, windowTitle());

        // The stylesheets are read by the viewer from the program's folder: nothing to copy.
        mFatturaElettronica::EliminaNotificheDoppie(mDittaInLinea::ConnessioneAzienda);
        // What a save or a delete killed half way left in the folder goes;
        // a file that the register does not know is put aside, and told.
        if (const auto dati = Lettura().DatiFatturaElettronica()) {
            // Runs after the folders are made, and only when the company's e-invoice data can be
            // read, because the tidying needs the tax code it contains.
            const ArchivioRegistroFE::Riordino r =
                ArchivioRegistroFE(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), nullptr)
                    .RiordinaCartella(Cartella(tg::PercorsoFatturePA), dati->cCodiceFiscale);
            if (!r.estranei.empty())
                tqSistema::Messaggio(ScrittureInCorso::TestoEstranei(Cartella(tg::PercorsoFatturePA),
                                                                     QStringLiteral("il registro delle fatture "
                                                                                    "elettroniche"),
                                                                     r.estranei),
                                     tqSistema::vbExclamation, windowTitle());
        }
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

// Refuses a new card unless the session names an invoice: with ID 0 the user is told which menu to
// start from, and Annulla stops the insertion.
void frmFatturaElettronica::SchedaAggiungi(bool &Annulla)
{
    if (IDSessione() != 0)
        return;
    tqSistema::Messaggio(QStringLiteral("La generazione della Fattura Elettronica si esegue dal menù") + CrLf +
                             QStringLiteral("Gestione -> Fattura Immediata") + CrLf +
                             QStringLiteral("selezionando la fattura e cliccando, a sinistra, su "
                                            "'Fattura Elettronica'."),
                         tqSistema::vbCritical, windowTitle());
    Annulla = true;
}

// Prepares an empty card and then, if an invoice was handed over, fills it by running the same
// check that leaving the number field runs. The state is reset in full first, because the window
// is reused from card to card and would otherwise show data of the one before.
void frmFatturaElettronica::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // Set before anything else: ImpostaAbilitazioni reads this flag to unlock the number field,
    // and SchedaValidate skips the invoice check when it is false.
    lNuovaFattura = true;
    lModificabile = true;
    lDaInviare = true;
    if (QPushButton *ok = Frame()->ButtonOK()) {
        ok->setEnabled(true);
        ok->setVisible(true);
    }
    txtErrore->hide();
    etcLabel[8]->hide();
    etcLabel[32]->hide();
    etcLabel[33]->hide();

    nIDFatturaEmessa = 0;
    nCodRubrica = 0;
    cCodRubrica.clear();
    cTestoXml.clear();

    // On a new card this enables the type list and the number, and hides label 42.
    ImpostaAbilitazioni(true, false);
    ImpostaTipoDocumento(0);

    etcLabel[50]->hide();
    etcLabel[16]->clear();
    etcLabel[49]->clear();
    etcDataFattura->clear();
    etcImporto->clear();
    etcCartellaFile->setText(Cartella(tg::PercorsoFatturePA));

    // The wait for a free progressive lets other events run: the window may go meanwhile.
    const QPointer<frmFatturaElettronica> vivo(this);
    // The result goes into a local variable first, since the members of this window may no longer
    // exist when the call returns.
    const QString progressivo = mFatturaElettronica::NuovoProgressivoInvio(false, QString());
    if (!vivo)
        return;
    // Written only after the test above has shown that the window is still there.
    cProgressivoInvio = progressivo;

    // Transmitter and company codes are emptied before the read, so that missing company data
    // leaves them blank instead of keeping those of an earlier card.
    cTxIdPaese.clear();
    cTxCodice.clear();
    cIdPaeseAzienda.clear();
    cCodiceFiscaleAzienda.clear();
    etcLabel[7]->clear();
    if (const auto dati = Lettura().DatiFatturaElettronica()) {
        cIdPaeseAzienda = dati->cIdPaese;
        cCodiceFiscaleAzienda = dati->cCodiceFiscale;
        // The transmitter is taken and shown only if one is configured; otherwise label 7 stays
        // empty and cTxCodice is blank.
        if (!dati->cTxIdCodice.isEmpty()) {
            cTxIdPaese = dati->cTxIdPaese;
            cTxCodice = dati->cTxIdCodice;
            etcLabel[7]->setText(QStringLiteral("Identificativo del Trasmittente: ") + cTxIdPaese + cTxCodice);
        }
    }

    // Always "IT" and the company's tax code, also under another transmitter.
    etcNomeFile->setText(QStringLiteral("IT") + cCodiceFiscaleAzienda + QLatin1Char('_') + cProgressivoInvio +
                         QStringLiteral(".xml"));

    // The counters follow the grids by hand: each place that empties a grid must also zero its
    // counter, because the counter gives the row to write when rows are loaded.
    grdInput2->Righe(0);
    nRigheAllegati = 0;
    DimensionaColonneAllegati();
    grdInput1->Righe(0);
    nRigheNotifiche = 0;
    DimensionaColonneNotifiche();

    // The card is filled from the invoice only while the invoice editor that asked for it is loaded.
    const qint32 idFattura = IDSessione();
    if (idFattura <= 0 || !EditoreFattureCaricato())
        return;

    LetturaRegistroFE lettura = Lettura();
    // If the invoice is not found, the number stays as it was and the check below still runs.
    if (const auto f = lettura.FatturaEmessa(idFattura)) {
        cCodaDocumento = f->cCodaDocumento;
        nNumeroDocumento = f->nNumeroDocumento;
        // The number must be in the field before SchedaValidate is called, because that check
        // fills the card only when the field is not empty.
        aDati[DatoFattura].Valore(RegistroFE::NumeroConCoda(QString::number(f->nNumeroDocumento), cCodaDocumento));
        etcNumeroFattura->setText(aDati[DatoFattura].Valore().toString());
    }

    // The invoice's check fills the card; a failure of it is told, and the card goes on.
    (void)Protetto(this, [&] {
        // The flag exists to satisfy the signature: the DatoFattura case does not set it, and its
        // value is not read here.
        bool lAnnulla = false;
        SchedaValidate(aDati, lAnnulla, DatoFattura);
    });

    // The card is now tied to the invoice of the session, so its number can no longer be typed
    // over.
    txtFattura->setEnabled(false);

    // Comes after the check on purpose: SchedaValidate hides and rewrites the message box, and
    // would wipe this text if it were set earlier. When both apply, the rejection replaces the
    // notice of an earlier file.
    if (lettura.InvioScartato(idFattura)) {
        txtErrore->setPlainText(RegistroFE::TestoInvioScartato());
        txtErrore->show();
    }
}

// Shows a stored e-invoice. The row is copied into members and controls first; ConfrontaConFile
// then compares those with the file on disk, the two grids are loaded, and MostraRigenerazione
// decides last, since it needs both the comparison and the number of notifications.
void frmFatturaElettronica::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    lNuovaFattura = false;
    // Starts as not modifiable, and VerificaNotifiche passes this value on, so the type list stays
    // disabled on a loaded card.
    lModificabile = false;
    if (QPushButton *ok = Frame()->ButtonOK())
        ok->setEnabled(false);
    txtErrore->hide();
    etcLabel[8]->hide();
    etcLabel[32]->hide();
    etcLabel[33]->hide();

    // With lNuovaFattura false this locks the number and shows label 42; VerificaNotifiche hides
    // it again if there are no notifications.
    ImpostaAbilitazioni(false, false);

    cTxIdPaese.clear();
    cTxCodice.clear();
    etcDataFattura->clear();
    etcImporto->clear();
    aDati[DatoFattura].Valore(QString());
    etcLabel[7]->clear();
    etcLabel[50]->show();

    LetturaRegistroFE lettura = Lettura();
    // A row gone meanwhile loads as an empty one: the card says its file is missing.
    const LetturaRegistroFE::Registro r = lettura.Riga(IDRecord).value_or(LetturaRegistroFE::Registro{});
    // May be negative for an earlier send that was rejected, which is why ConfrontaConFile takes
    // its absolute value.
    nIDFatturaEmessa = r.nIDFatturaEmessa;
    // A stored type is used as a position in the list, so it is accepted only from 0 to count - 1:
    // with 3 entries, 2 is selected and 3 is ignored.
    if (r.nTipoDocumento) {
        if (*r.nTipoDocumento >= 0 && *r.nTipoDocumento < cmbTipoDocumento->count())
            ImpostaTipoDocumento(*r.nTipoDocumento);
    } else if (const auto t = lettura.TipoFatturaEmessa(nIDFatturaEmessa)) {
        // Rows made before the type was stored: the type a new e-invoice of the invoice gets.
        ImpostaTipoDocumento(RegistroFE::TipoDocumentoIniziale(t->nRitenutaAcconto, t->nSegnoMovimento));
    }
    // These members and the controls filled below are the input of ConfrontaConFile, which reads
    // number, date and recipient code back from the controls; they must all be set before that
    // call.
    cTxIdPaese = r.cTxIdPaese;
    cTxCodice = r.cTxCodice;
    etcNomeFile->setText(r.cNomeFile);
    cProgressivoInvio = r.cProgressivoInvio;
    etcCartellaFile->setText(Cartella(tg::PercorsoFatturePA));
    nNumeroDocumento = r.nNumeroDocumento;
    cCodaDocumento = r.cCodaDocumento;
    aDati[DatoFattura].Valore(RegistroFE::NumeroConCoda(QString::number(r.nNumeroDocumento), r.cCodaDocumento));
    etcImporto->setText(r.nImporto.formatta(QStringLiteral("#,##0.00")));
    // An invalid date is shown as an empty text.
    etcDataFattura->setText(r.dDataDocumento.isValid() ? r.dDataDocumento.toString(QStringLiteral("dd/MM/yyyy"))
                                                       : QString());
    etcLabel[16]->setText(r.cIpaDestinatario);
    etcLabel[49]->setText(r.cPec);
    nCodRubrica = r.nCodRubrica;
    cCodRubrica = QString::number(r.nCodRubrica);
    lDaInviare = r.lDaInviare;
    // A public administration's office code has 6 characters, a private recipient's 7.
    etcLabel[8]->setVisible(etcLabel[16]->text().size() == 6);

    // A file transmitted under the company's own code shows no transmitter.
    if (cTxCodice != mDittaInLinea::CodiceFiscaleAzienda())
        etcLabel[7]->setText(QStringLiteral("Identificativo del Trasmittente: ") + cTxIdPaese + cTxCodice);

    etcNumeroFattura->setText(aDati[DatoFattura].Valore().toString());

    // Emptied first, so that a customer no longer found does not leave the name of the previous
    // card on show.
    etcLabel[1]->clear();
    const auto cliente = lettura.ClienteDaCodice(nCodRubrica);
    if (cliente)
        etcLabel[1]->setText(cliente->cRagioneSociale);
    // Without a customer the mode is passed as -1, to keep that case apart from a mode read from
    // the database.
    corInput0->setWindowTitle(RegistroFE::TitoloRegistrata(
        cliente ? cliente->nFEModalita : -1, lettura.Sezionale(nIDFatturaEmessa), corInput0->windowTitle()));

    // The result is kept because the regeneration label can be decided only after CaricaNotifiche
    // has counted the rows.
    const RegistroFE::ConfrontoFile confronto = ConfrontaConFile(r.cNomeFile, r.lNuovaPA, r.lZippato);

    CaricaAllegati(IDRecord);
    // The customer's attachment folder becomes the current one for this record; it depends on
    // cCodRubrica, set above.
    tg::Percorso(tg::PercorsoAllegatiRecord, RegistroFE::PercorsoAllegatiCliente(cCodRubrica));
    CaricaNotifiche(IDRecord);
    // Must follow CaricaNotifiche: it looks at the rows now in the grid.
    VerificaNotifiche();
    MostraRigenerazione(confronto, r.cNomeFileZip);
}

// Collects what the register says and what the folder holds, lets RegistroFE::ConfrontaFile judge,
// and shows its text. It returns the collected data, not the outcome, because MostraRigenerazione
// needs the same data again. On the way it also leaves the file's text in cTestoXml.
RegistroFE::ConfrontoFile frmFatturaElettronica::ConfrontaConFile(const QString &cNomeFile, bool lNuovaPA,
                                                                  bool lZippato)
{
    // Emptied at once, so that a missing file does not leave the text of the previous one in
    // memory.
    txtErrore->clear();
    cTestoXml.clear();
    RegistroFE::ConfrontoFile c;
    c.cNumero = txtFattura->text();
    c.cDataFattura = etcDataFattura->text();
    c.cNomeFile = cNomeFile;
    c.cCartella = Cartella(tg::PercorsoFatturePA);
    c.cTxIdPaese = cTxIdPaese;
    c.cTxCodice = cTxCodice;
    c.cCodiceDestinatario = etcLabel[16]->text();
    c.cProgressivoInvio = cProgressivoInvio;
    c.lNuovaPA = lNuovaPA;
    c.lZippato = lZippato;
    // An earlier send that SdI rejected is looked up under its invoice's ID.
    c.lFatturaOriginaria = Lettura().EsisteFattura(qAbs(nIDFatturaEmessa));
    etcCartellaFile->setText(c.cCartella);
    // Only a plain name inside the folder is the register's file.
    const QString percorso = c.cCartella + cNomeFile;
    // The order of the tests matters: an empty name would make the path the folder itself, and a
    // name that leads out of the folder is rejected before the disk is touched.
    c.lFileEsiste = !cNomeFile.isEmpty() && RegistroFE::NomeNellaCartella(cNomeFile) && FilePresente(percorso);
    if (c.lFileEsiste) {
        try {
            cTestoXml = LetturaDocumento::LeggiDocumentoXml(percorso, true);
        } catch (const std::exception &) {
            // A file that cannot be read compares as an empty one.
            cTestoXml.clear();
        }
        c.cTestoXml = cTestoXml;
        // The signed copy has the same name with ".p7m" added, as in "a.xml.p7m". It is looked for
        // only when the plain file is there.
        c.lFirmatoEsiste = FilePresente(percorso + QStringLiteral(".p7m"));
    }
    const RegistroFE::EsitoConfronto esito = RegistroFE::ConfrontaFile(c);
    etcLabel[32]->setVisible(esito.lPacchettoPronto);
    // An empty text means nothing to tell, and the box is then hidden.
    txtErrore->setPlainText(esito.cTesto);
    txtErrore->setVisible(!esito.cTesto.isEmpty());
    return c;
}

// Relies on nRigheNotifiche, so it gives the right answer only once the notifications of the same
// record are loaded.
void frmFatturaElettronica::MostraRigenerazione(const RegistroFE::ConfrontoFile &c, const QString &cNomeFileZip)
{
    etcLabel[33]->setVisible(RegistroFE::FileDaRigenerare(c, cNomeFileZip, nIDFatturaEmessa, nRigheNotifiche));
}

// Runs the check of one field, or of the whole card, chosen by nControllo; a refusal is reported
// by setting Annulla to true. Annulla is never set to false here, so the caller must pass it
// already cleared. Fields without a case of their own pass unchecked.
void frmFatturaElettronica::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    switch (nControllo) {
    case tqFrame::TuttaLaScheda: {
        const QString intermediario = Impostazioni::LeggiTesto(ChiaveIntermediario, NomeIntermediario).trimmed();
        // The test for an empty setting is needed: with no intermediary configured, a card with a
        // blank transmitter code would compare equal and be refused.
        if (!intermediario.isEmpty() && cTxCodice == intermediario) {
            tqSistema::Messaggio(QStringLiteral("Verificare il Codice Fiscale del Soggetto che sta trasmettendo "
                                                "che NON è Zivedirovud Varneto."),
                                 tqSistema::vbCritical, windowTitle());
            Annulla = true;
        }
        break;
    }
    case DatoFattura: {
        // On a stored card the data come from the register row, and reading the invoice again
        // would overwrite them.
        if (!lNuovaFattura)
            break;
        LetturaRegistroFE lettura = Lettura();
        if (!aDati[DatoFattura].Valore().toString().isEmpty()) {
            // The invoice is identified by the ID in the session, not by the number in the field,
            // which only has to be non-empty.
            nIDFatturaEmessa = IDSessione();
            if (const auto f = lettura.FatturaEmessa(nIDFatturaEmessa)) {
                etcDataFattura->setText(
                    f->dDataDocumento.isValid() ? f->dDataDocumento.toString(QStringLiteral("dd/MM/yyyy")) : QString());
                etcImporto->setText(f->nImporto.formatta(QStringLiteral("#,##0.00")));
                // An invoice without a customer goes on with an empty one, so that name and
                // routing are still rewritten instead of staying from before.
                const LetturaRegistroFE::Cliente cliente = f->cliente.value_or(LetturaRegistroFE::Cliente{});
                etcLabel[1]->setText(cliente.cRagioneSociale);

                // The values now on the card are passed along with the customer. Label 8 is tested
                // with isHidden, because isVisible would also be false whenever the window around
                // it is not shown.
                const RegistroFE::Instradamento r = RegistroFE::InstradamentoNuova(
                    cliente, f->nSezionale,
                    {etcLabel[16]->text(), etcLabel[49]->text(), !etcLabel[8]->isHidden(), corInput0->windowTitle()});
                etcLabel[16]->setText(r.cCodice);
                etcLabel[49]->setText(r.cPec);
                etcLabel[8]->setVisible(r.lPubblicaAmministrazione);
                corInput0->setWindowTitle(r.cTitolo);

                nCodRubrica = cliente.nCodice;
                // The text code is left empty when there is no customer, so it tells that case
                // apart from a real code.
                cCodRubrica = f->cliente ? QString::number(cliente.nCodice) : QString();

                // First the type that follows from withholding and sign of the movement, then the
                // one for the section, which receives the position just chosen as its starting
                // point. The order cannot be swapped.
                ImpostaTipoDocumento(RegistroFE::TipoDocumentoIniziale(f->nRitenutaAcconto, f->nSegnoMovimento));
                // Sections up to 5 leave the list free; from 6 on the type follows the section and
                // the list is locked.
                if (f->nSezionale > 5) {
                    ImpostaTipoDocumento(
                        RegistroFE::TipoDocumentoDaSezionale(f->nSezionale, cmbTipoDocumento->currentIndex()));
                    cmbTipoDocumento->setEnabled(false);
                }
            }
        }
        // An earlier file of the same invoice: confirming makes another one.
        txtErrore->hide();
        // The old text is removed before the search, so the box stays hidden and empty if no
        // earlier file is found.
        txtErrore->clear();
        if (const auto g = lettura.UltimaGenerata(nIDFatturaEmessa)) {
            txtErrore->setPlainText(RegistroFE::TestoGiaGenerata(g->dDataCreazione, g->cProgressivoInvio));
            txtErrore->show();
        }
        break;
    }
    case DatoNomeFile: {
        // The name is checked only while a new attachment row is being entered; for an existing
        // row its own file would count as a duplicate.
        if (!lNuovaRigaInterna)
            break;
        const QString cartella = RegistroFE::PercorsoAllegatiCliente(cCodRubrica);
        tg::Percorso(tg::PercorsoAllegatiRecord, cartella);
        // The field holds the name alone, so the extension is added before looking in the
        // customer's folder.
        if (RegistroFE::FileInCartella(cartella, aDati[DatoNomeFile].Valore().toString() + cEstensioneFile)) {
            tqSistema::Messaggio(QStringLiteral("File già esistente. Specificare un altro nome file."),
                                 tqSistema::vbCritical, QStringLiteral("Avvertenza"));
            // A disabled field cannot take the focus, hence the test.
            if (txtNomeFile->isEnabled())
                txtNomeFile->setFocus();
            Annulla = true;
        }
        break;
    }
    case DatoNotificaFile: {
        // Both names are put in capitals, so "Esito.XML" and "esito.xml" count as the same file.
        const QString cercato = aDati[DatoNotificaFile].Valore().toString().toUpper();
        // Grid rows are numbered from 1, so the last one is included in the loop.
        for (int r = 1; r <= grdInput1->Righe(); ++r) {
            if (grdInput1->TestoCella(r, QStringLiteral("NomeFile")).toUpper() != cercato)
                continue;
            tqSistema::Messaggio(QStringLiteral("File già esistente. Impossibile continuare."), tqSistema::vbCritical,
                                 QStringLiteral("Avvertenza"));
            cmdNotificheSfoglia->setFocus();
            Annulla = true;
            // Leaves the loop at the first match, which keeps the message from appearing again for
            // further rows.
            break;
        }
        break;
    }
    default:
        break;
    }
}

// Selects a type and makes sure its click handler runs in both cases. Qt signals no change when
// the position is already the wanted one, so the handler is then called directly.
void frmFatturaElettronica::ImpostaTipoDocumento(int nIndice)
{
    if (cmbTipoDocumento->currentIndex() == nIndice)
        cmbTipoDocumento_Click();
    else
        cmbTipoDocumento->setCurrentIndex(nIndice); // the click handler follows the change
}

// Looks through the loaded windows for the invoice editor by its object name; null entries in the
// list are skipped.
bool frmFatturaElettronica::EditoreFattureCaricato()
{
    const QList<QWidget *> finestre = RegistroFinestreCaricate::Finestre();
    for (const QWidget *w : finestre)
        if (w && w->objectName() == EditoreFatture)
            return true;
    return false;
}

// The number can be edited only on a new card; the type follows the caller. With lLasciaAvviso
// true label 42 is left as the caller set it, otherwise it shows on stored cards.
void frmFatturaElettronica::ImpostaAbilitazioni(bool lTipoAbilitato, bool lLasciaAvviso)
{
    txtFattura->setEnabled(lNuovaFattura);
    cmbTipoDocumento->setEnabled(lTipoAbilitato);
    if (!lLasciaAvviso)
        etcLabel[42]->setVisible(!lNuovaFattura);
}

// Shows label 42 and blocks changes as soon as a stored card has at least one notification. A new
// card is left alone.
void frmFatturaElettronica::VerificaNotifiche()
{
    if (lNuovaFattura)
        return;
    if (grdInput1->Righe() == 0) {
        etcLabel[42]->hide();
    } else {
        etcLabel[42]->show();
        lModificabile = false;
    }
    // The second argument is true so that the label just shown or hidden above is not overwritten.
    ImpostaAbilitazioni(lModificabile, true);
}

// Applies the widths again from the space available now, which can differ from that at set-up.
void frmFatturaElettronica::DimensionaColonneAllegati()
{
    grdInput2->Ridisegno(false);
    grdInput2->LarghezzaColonna(QStringLiteral("NomeFile"), LarghezzaNomeAllegato);
    grdInput2->LarghezzaColonna(QStringLiteral("Note"), LarghezzaNoteAllegato);
    grdInput2->LarghezzaColonna(
        QStringLiteral("DescrizioneFile"),
        qMax(0, grdInput2->LarghezzaDisponibile() - LarghezzaNomeAllegato - LarghezzaNoteAllegato));
    // Row heights come after the widths, because the text of wrapped cells takes more or fewer
    // lines as its column changes.
    grdInput2->AdattaAltezzaRighe();
    grdInput2->Ridisegno(true);
}

// The counterpart for notifications: 100 for the progressive, the remainder for the description,
// then the heights.
void frmFatturaElettronica::DimensionaColonneNotifiche()
{
    grdInput1->Ridisegno(false);
    grdInput1->LarghezzaColonna(QStringLiteral("Progressivo"), LarghezzaProgressivo);
    grdInput1->LarghezzaColonna(QStringLiteral("DescrizioneNotifica"),
                                qMax(0, grdInput1->LarghezzaDisponibile() - LarghezzaProgressivo));
    grdInput1->AdattaAltezzaRighe();
    grdInput1->Ridisegno(true);
}

// Reads all rows before touching the grid, so a failed read is known in advance and the grid is
// emptied instead of keeping the attachments of another record.
void frmFatturaElettronica::CaricaAllegati(qint32 IDRecord)
{
    using G = GrigliaRighe;
    std::vector<LetturaRegistroFE::Allegato> righe;
    bool letta = true;
    try {
        righe = Lettura().Allegati(IDRecord);
    } catch (const std::exception &) {
        // A list that cannot be read shows no rows.
        letta = false;
    }
    if (letta) {
        grdInput2->PuntoTabulazione(true);
        grdInput2->Ridisegno(false);
        grdInput2->Righe(0);
        nRigheAllegati = 0;
        for (const auto &a : righe) {
            // Raised before use: the first row added is number 1, and the counter ends equal to
            // the number of rows.
            ++nRigheAllegati;
            grdInput2->AggiungiRiga();
            grdInput2->ImpostaCella(nRigheAllegati, QStringLiteral("NomeFile"), a.cNomeFile, G::ACapo);
            grdInput2->ImpostaCella(nRigheAllegati, QStringLiteral("DescrizioneFile"), a.cDescrizione, G::ACapo);
            grdInput2->ImpostaCella(nRigheAllegati, QStringLiteral("Note"), a.cNote, G::ACapo);
            // The ID is stored twice, as text to read and as a numeric value attached to the cell.
            grdInput2->ImpostaCella(nRigheAllegati, QStringLiteral("IDAllegato"), QString::number(a.nID), G::Sinistra,
                                    Currency::daUnita(a.nID));
            grdInput2->ImpostaCella(nRigheAllegati, QStringLiteral("EstensioneFile"), a.cEstensioneFile, G::Sinistra);
            // Left empty for rows that come from the database.
            grdInput2->TestoCella(nRigheAllegati, QStringLiteral("NomeFileImportato"), QString());
            grdInput2->AdattaAltezzaRiga(nRigheAllegati);
        }
    } else {
        grdInput2->Ridisegno(false);
        grdInput2->Righe(0);
        nRigheAllegati = 0;
    }
    // A current row is set only if there is one to select.
    if (nRigheAllegati > 0)
        grdInput2->RigaCorrente(1);
    grdInput2->Ridisegno(true);
    DimensionaColonneAllegati();
}

// Works like CaricaAllegati. The count it leaves in nRigheNotifiche is used by
// MostraRigenerazione, and the grid's rows by VerificaNotifiche, so it must run before both.
void frmFatturaElettronica::CaricaNotifiche(qint32 IDRecord)
{
    using G = GrigliaRighe;
    std::vector<LetturaRegistroFE::Notifica> righe;
    bool letta = true;
    try {
        righe = Lettura().Notifiche(IDRecord);
    } catch (const std::exception &) {
        // A failed read leaves no rows, and the card is then treated as one without notifications.
        letta = false;
    }
    if (letta) {
        grdInput1->PuntoTabulazione(true);
        grdInput1->Ridisegno(false);
        grdInput1->Righe(0);
        nRigheNotifiche = 0;
        for (const auto &n : righe) {
            ++nRigheNotifiche;
            grdInput1->AggiungiRiga();
            grdInput1->ImpostaCella(nRigheNotifiche, QStringLiteral("Progressivo"), n.cProgressivo, G::Sinistra);
            // The cell shows the description of the notification type, not the code stored in the
            // row.
            grdInput1->ImpostaCella(nRigheNotifiche, QStringLiteral("DescrizioneNotifica"),
                                    mFatturaElettronica::TestoTipoNotifica(n.cTipo), G::ACapo);
            grdInput1->ImpostaCella(nRigheNotifiche, QStringLiteral("IDNotifica"), QString::number(n.nID), G::Sinistra,
                                    Currency::daUnita(n.nID));
            grdInput1->ImpostaCella(nRigheNotifiche, QStringLiteral("NomeFile"), n.cNomeFile, G::Sinistra);
            grdInput1->AdattaAltezzaRiga(nRigheNotifiche);
        }
    } else {
        grdInput1->Ridisegno(false);
        grdInput1->Righe(0);
        nRigheNotifiche = 0;
    }
    if (nRigheNotifiche > 0)
        grdInput1->RigaCorrente(1);
    grdInput1->Ridisegno(true);
    DimensionaColonneNotifiche();
}
