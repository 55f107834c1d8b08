/*
 * Prepares the payment slip files of a range of one year's invoices and mails them to the Postel
 * billing office, in one of two layouts that share all this code. Pressing OK first runs
 * SchedaValidate, which checks the range, selects the invoices, writes the files and verifies
 * them; SchedaConferma then asks, records the batch and sends it. The print cards take the same
 * checks and selection but write no files. ControllaNumeri and SelezionaFatture must come before
 * Stampe, which prints the invoices the selection left in m_fatture. File names are derived from
 * the fields at each use, so the fields must stay unchanged from writing to sending.
 */
#include "postel/frmPostelGenerazioneFile.h"

#include "common/CauseErrori.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "postel/ArchivioPostel.h"
#include "postel/ImpostazioniInstallazionePostel.h"
#include "postel/InvioBollettini.h"
#include "postel/InvioPostel.h"
#include "postel/LetturaPostel.h"
#include "postel/StampaBollettazione.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tg = tqGestioneTabelle;
using FileDatiPostel::Tracciato;

namespace {

const QString Acapo = QStringLiteral("\r\n");
const QString TitoloErrore = QStringLiteral("Errore!!!");

// The window's size in twips.
constexpr int Larghezza = 12045;
constexpr int Altezza = 7290;

// Positions in aDati and Definizioni. Stampa walks the four data by these names, so a new
// compulsory one must be added to its list too.
enum : quint8 { DatoDa = 0, DatoA, DatoAnno, DatoScadenza, NumeroDati };

// These are the limits of each field taken alone. Whether the numbers exist in the year, and
// whether the first is not above the last, is decided by ControllaNumeri.
const DefinizioneDato Definizioni[] = {
    {.n = DatoDa,
     .controllo = "txtDa",
     .etichetta = "Numero fattura iniziale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9,
     .obbligatorio = true},
    {.n = DatoA,
     .controllo = "txtA",
     .etichetta = "Numero fattura finale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9,
     .obbligatorio = true},
    {.n = DatoAnno,
     .controllo = "txtAnno",
     .etichetta = "Anno",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .obbligatorio = true,
     .minimo = 2000},
    {.n = DatoScadenza,
     .controllo = "txtScadenza",
     .etichetta = "Data Scadenza",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
};

// What differs between the two layouts.
struct Differenze
{
    // Plain ASCII, read as Latin-1 by the constructor, whereas the caption below is read as UTF-8
    // and may hold accented letters.
    const char *nome;
    const char *didascalia;
    // The order of the attachments (and of their checks): kinds of NomeFilePostel.
    int allegati[3];
};

// The table entries are static, so the reference stays valid after the call. The two layouts
// attach the same three kinds of file; the standard one puts the form before the data, the other
// the data before the form.
const Differenze &differenze(Tracciato t)
{
    static const Differenze standard{
        .nome = "frmPostelGenerazioneFile",
        .didascalia = "Generazione File Postel",
        .allegati = {InvioBollettini::Lettera, InvioBollettini::Modulo, InvioBollettini::Dati}};
    static const Differenze zov{.nome = "frmPostelGenerazioneFileZOV",
                                .didascalia = "Generazione File Postel ZOV",
                                .allegati = {InvioBollettini::Lettera, InvioBollettini::Dati, InvioBollettini::Modulo}};
    return t == Tracciato::Standard ? standard : zov;
}

// The object name must equal the controllo of the matching entry in Definizioni.
QLineEdit *casella(QWidget *scheda, const char *nome)
{
    auto *t = new QLineEdit(scheda);
    t->setObjectName(QString::fromLatin1(nome));
    return t;
}

// Blanks around the number and leading zeros do not count: " 0012 " gives 12. Empty or non-numeric
// text gives 0 and no error, so callers rely on the compulsory field checks made earlier.
qint64 numero(const QLineEdit *t)
{
    return t->text().trimmed().toLongLong();
}

// Callers append the file name directly to this result, with no separator of their own.
QString cartellaDocumenti()
{
    return tg::Percorso(tg::PercorsoDocumenti, QString());
}

// What the run needs from outside the company's data, as lines of the one
// message that lists everything lacking.
QString mancaLettera(const QString &percorso)
{
    return QStringLiteral("lettera di accompagnamento: manca il file ") + percorso +
           QStringLiteral(". È la lettera per l'ufficio bollettazione Postel che accompagna i file del lotto: il "
                          "programma non la prepara; scriverla con un programma di videoscrittura e salvarla con "
                          "questo nome nella cartella dei documenti ") +
           cartellaDocumenti();
}

// Used twice: before the files are written, among everything else that is lacking, and again at
// the sending, where it stands alone.
QString mancaIndirizzo()
{
    return QStringLiteral("indirizzo e-mail dell'ufficio bollettazione Postel: non è impostato; indicarlo in "
                          "Strumenti › Impostazioni");
}

// One heading and then a "- " line for each item, so two customers and a missing letter make a
// single message with three items.
QString messaggioMancanze(const QStringList &righe)
{
    QString testo = QStringLiteral("La generazione dei file è stata interrotta perché mancano i dati seguenti:");
    for (const QString &r : righe)
        testo += Acapo + QStringLiteral("- ") + r;
    return testo;
}

} // namespace

// The plain constructor, for the standard layout.
frmPostelGenerazioneFile::frmPostelGenerazioneFile(QWidget *parent)
    : frmPostelGenerazioneFile(Tracciato::Standard, parent)
{
}

// The base class is built before m_tracciato is set, so the name and caption come from the
// parameter and not from the member.
frmPostelGenerazioneFile::frmPostelGenerazioneFile(FileDatiPostel::Tracciato tracciato, QWidget *parent)
    : FinestraRecord({.nome = QString::fromLatin1(differenze(tracciato).nome),
                      .didascalia = QString::fromUtf8(differenze(tracciato).didascalia),
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent),
      m_tracciato(tracciato)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    QFont grassetto = font();
    grassetto.setBold(true);
    // Captions 0 and 5 are created ahead of the others to make them bold, and are placed in the
    // grid further down through etcLabel.
    Etichetta(corInput0, 0, QStringLiteral("Ultimo invio"))->setFont(grassetto);
    Etichetta(corInput0, 5, QStringLiteral("Nuovo invio"))->setFont(grassetto);
    txtDa = casella(corInput0, "txtDa");
    txtA = casella(corInput0, "txtA");
    txtAnno = casella(corInput0, "txtAnno");
    txtScadenza = casella(corInput0, "txtScadenza");
    g->addWidget(etcLabel[0], 0, 0, 1, 6);
    // Caption 1 is the description of the last batch; SchedaAzzera rewrites it at each reset.
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("Nessun invio effettuato")), 1, 0, 1, 6);
    g->addWidget(etcLabel[5], 2, 0, 1, 6);
    g->addWidget(Etichetta(corInput0, 8, QStringLiteral("Lotto fatture dal numero")), 3, 0);
    g->addWidget(txtDa, 3, 1);
    g->addWidget(Etichetta(corInput0, 7, QStringLiteral("al numero")), 3, 2);
    g->addWidget(txtA, 3, 3);
    g->addWidget(Etichetta(corInput0, 6, QStringLiteral("anno ")), 3, 4);
    g->addWidget(txtAnno, 3, 5);
    g->addWidget(Etichetta(corInput0, 9, QStringLiteral("Data Scadenza")), 4, 0);
    g->addWidget(txtScadenza, 4, 1);
    g->setRowStretch(5, 1);
    g->setColumnStretch(6, 1);

    // The print cards: the list and the data form of the range typed.
    const char *stampe[] = {"Elenco fatture e file dati del lotto indicato.",
                            "Modulo dati per bollettazione del lotto indicato."};
    // The number of the card is also the argument Stampa receives: 0 is the list, 1 the data form.
    // The captions take 20 and 21, apart from those of the input card.
    for (int n = 0; n < 2; ++n) {
        auto *corStampa = new QGroupBox(this);
        corStampa->setObjectName(QStringLiteral("corStampa%1").arg(n));
        auto *gs = new QGridLayout(corStampa);
        gs->addWidget(Etichetta(corStampa, 20 + n, QString::fromUtf8(stampe[n])), 0, 0);
        gs->setRowStretch(1, 1);
    }

    CreaFrame();
}

frmPostelGenerazioneFile::~frmPostelGenerazioneFile() = default;

// Differs from its base class only in the layout it passes; names, caption and attachment order
// follow from that.
frmPostelGenerazioneFileZOV::frmPostelGenerazioneFileZOV(QWidget *parent)
    : frmPostelGenerazioneFile(Tracciato::Zov, parent)
{
}

// Uses the fields as they are at the moment of the call, so the same kind of file gets another
// name as soon as a number or the year is changed.
QString frmPostelGenerazioneFile::NomeFilePostel(int tipo) const
{
    return InvioBollettini::NomeFilePostel(tipo, mDittaInLinea::CodiceAziendaInLinea(), txtDa->text(), txtA->text(),
                                           txtAnno->text());
}

// Full paths in the order of the layout. That order decides which missing or busy file is reported
// first, as well as how the mail lists them.
QStringList frmPostelGenerazioneFile::Allegati() const
{
    QStringList allegati;
    for (int tipo : differenze(m_tracciato).allegati)
        allegati << cartellaDocumenti() + NomeFilePostel(tipo);
    return allegati;
}

// ---- Frame events ------------------------------------------------------------------

void frmPostelGenerazioneFile::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

void frmPostelGenerazioneFile::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // A reset proposes the current year and today's date as the due date; the invoice numbers are
    // left for the user.
    aDati[DatoAnno].Valore(QString::number(Orologio::Oggi().year()));
    aDati[DatoScadenza].Valore(DateItaliane::FormatoData(Orologio::Oggi()));
    etcLabel[1]->setText(QStringLiteral("Nessun invio effettuato"));
    // Without a stored row the caption keeps the text set just above and the account is empty.
    const std::optional<RigaPostel> riga =
        ArchivioPostel(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Leggi();
    // Kept for Stampe, which puts it in the batch. It is read at reset, so an account changed
    // elsewhere arrives here at the next reset.
    cContoCorrente = riga ? riga->impostazioni.contoCorrente : QString();
    if (riga)
        etcLabel[1]->setText(QStringLiteral("Lotto fatture dal numero ") + QString::number(riga->primoNumeroLotto) +
                             QStringLiteral(" al numero ") + QString::number(riga->ultimoNumeroLotto) +
                             QStringLiteral(" anno ") + riga->anno);
}

void frmPostelGenerazioneFile::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The fields are only the parameters of a run and the card holds no record to save.
    lModificata = false;
}

void frmPostelGenerazioneFile::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // The files are written from here, so checks of a single field must not get any further.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    // Refused until the end is reached: each early return below leaves the OK cancelled, after the
    // user has been told why.
    Annulla = true;
    // The order matters: the selection reads the range just checked, and with true it also asks
    // for the letter and the address, so nothing is written for a batch that could not be sent.
    if (!ControllaNumeri() || !SelezionaFatture(true))
        return;
    // The data form and the data file of the batch, written into the documents folder.
    Stampe(true, -1);
    // Stampe drops the results of its two prints, so a file that was not written is discovered
    // here, by its absence.
    for (const QString &percorso : Allegati()) {
        if (!QFileInfo(percorso).isFile()) {
            tqSistema::Messaggio(InvioBollettini::MessaggioFileNonTrovato(percorso), tqSistema::vbInformation,
                                 windowTitle());
            return;
        }
    }
    // A second pass, once all three files are known to exist. One still held open stops the OK
    // before the user is asked about sending.
    for (const QString &percorso : Allegati()) {
        if (InvioBollettini::FileInUso(percorso)) {
            tqSistema::Messaggio(InvioBollettini::MessaggioFileInUso(percorso), tqSistema::vbCritical,
                                 InvioBollettini::TitoloFileInUso);
            return;
        }
    }
    Annulla = false;
}

void frmPostelGenerazioneFile::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // Checked with the rest before the files were written; gone meanwhile, it is told again.
    const QString indirizzo = ImpostazioniPostelInstallazione::IndirizzoBollettini();
    if (indirizzo.isEmpty()) {
        tqSistema::Messaggio(messaggioMancanze({mancaIndirizzo()}), tqSistema::vbExclamation, windowTitle());
        return;
    }
    // Any answer but yes ends here: the files stay in the documents folder, no batch is recorded
    // and no mail leaves.
    if (tqSistema::Messaggio(QStringLiteral("I file sono stati generati correttamente!") + Acapo +
                                 QStringLiteral("Vuoi inviarli a ") + indirizzo + QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) != tqSistema::vbYes)
        return;
    // The batch is the company's last one only once the user sends it.
    try {
        // Recorded before the mail is sent. If saving fails nothing is sent; if the mail fails the
        // batch stays recorded, and the message at the end says so.
        ArchivioPostel(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
            .SalvaLottoBollettini({numero(txtDa), numero(txtA), txtAnno->text().trimmed()});
    } catch (const Errore &e) {
        // An Errore brings its own description, while other exceptions get theirs from
        // CauseErrori; both end the run before the mail.
        tqSistema::Messaggio(ArchivioPostel::MessaggioSalvataggioFallito(e.Descrizione()), tqSistema::vbCritical,
                             windowTitle());
        return;
    } catch (const std::exception &e) {
        tqSistema::Messaggio(ArchivioPostel::MessaggioSalvataggioFallito(CauseErrori::Eccezione(e)),
                             tqSistema::vbCritical, windowTitle());
        return;
    }
    // The attachments are the paths SchedaValidate has just verified, derived again from the same
    // fields.
    const PostaElettronica::Esito esito = InvioPostel::Invia(
        InvioPostel::Messaggio(indirizzo, QStringLiteral("Invio fatture ") + mDittaInLinea::NomeAziendaInLinea(),
                               QStringLiteral("Invio fatture dalla numero ") + txtDa->text() +
                                   QStringLiteral(" alla numero ") + txtA->text() + QStringLiteral(" per l'anno ") +
                                   txtAnno->text() + Acapo + QStringLiteral("Cordiali saluti"),
                               Allegati()),
        this);
    // Only a failure is reported here; the other outcomes pass without a message from this window.
    if (esito.nEsito == PostaElettronica::EsitoInvio::Fallito)
        tqSistema::Messaggio(QStringLiteral("Il lotto è stato registrato, ma il messaggio a ") + indirizzo +
                                 QStringLiteral(" non è stato inviato:") + Acapo + esito.cMotivo,
                             tqSistema::vbExclamation, windowTitle());
}

void frmPostelGenerazioneFile::Stampa(quint8 nScheda)
{
    // The input card's fields are checked here: the print card's own check does not cover them.
    for (quint8 d : {DatoDa, DatoA, DatoAnno, DatoScadenza}) {
        // Stops at the first empty field in the order of the card, names it by its caption and
        // moves the focus there if it has a control.
        cDato &dato = Frame()->aDati(d);
        if (dato.Valore().toString().trimmed().isEmpty()) {
            tqSistema::Messaggio(QStringLiteral("Il campo ") + dato.Etichetta() + QStringLiteral(" è obbligatorio!"),
                                 tqSistema::vbCritical, windowTitle());
            if (QWidget *c = dato.ControlloAssociato())
                c->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // With false the covering letter and the address are not required, since nothing is sent.
    // Customers without a usable postal branch still stop the print.
    if (!ControllaNumeri() || !SelezionaFatture(false))
        return;
    // Here the card number itself selects the print, and no files are created.
    if (nScheda <= 1)
        Stampe(false, nScheda);
}

// ---- The run ---------------------------------------------------------------------

bool frmPostelGenerazioneFile::ControllaNumeri()
{
    const LetturaPostel lettura(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    // The lowest and highest invoice number of the year typed.
    const std::optional<std::pair<qint64, qint64>> numeri = lettura.NumeriDellAnno(int(numero(txtAnno)));
    // Without numbers for that year there is nothing to compare with; both callers go on to
    // SelezionaFatture, which tells the user when no invoice is found.
    if (!numeri)
        return true;
    QLineEdit *campo = nullptr;
    // One message at a time, by the first test that fails. With numbers from 10 to 250 in the
    // year, 5 to 40 is refused for the minimum, 20 to 300 for the maximum and 40 to 30 for the
    // reversed range; 20 to 20 passes.
    if (numero(txtDa) < numeri->first) {
        tqSistema::Messaggio(QStringLiteral("Valore minimo consentito: ") + QString::number(numeri->first),
                             tqSistema::vbCritical, TitoloErrore);
        campo = txtDa;
    } else if (numero(txtA) > numeri->second) {
        tqSistema::Messaggio(QStringLiteral("Valore massimo consentito: ") + QString::number(numeri->second),
                             tqSistema::vbCritical, TitoloErrore);
        campo = txtA;
    } else if (numero(txtDa) > numero(txtA)) {
        tqSistema::Messaggio(QStringLiteral("Intervallo numeri fattura errato!"), tqSistema::vbExclamation,
                             windowTitle());
        campo = txtDa;
    }
    if (!campo)
        return true;
    // The cursor goes to the field that caused the message, so the user can correct it at once.
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

bool frmPostelGenerazioneFile::SelezionaFatture(bool invio)
{
    const LetturaPostel lettura(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    LetturaPostel::SelezioneBollettini s = lettura.FattureBollettini(int(numero(txtAnno)), numero(txtDa), numero(txtA));
    // Emptied first, so a refused selection does not leave the invoices of an earlier run to be
    // printed.
    m_fatture.clear();
    // Both lists must be empty: if only the incomplete customers have entries, there are invoices,
    // and the reason to stop is told further down.
    if (s.fatture.isEmpty() && s.incompleti.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessuna fattura da inviare!"), tqSistema::vbExclamation, windowTitle());
        return false;
    }
    // Everything lacking, told at once before anything is written: the
    // customers' postal branches, and for the sending the covering letter
    // and the billing office's address.
    cClienti = LetturaPostel::TestoClienti(s.incompleti);
    QStringList mancanze;
    // Each incomplete customer adds an item, and a single item of any kind is enough to stop the
    // run: a batch is never made from the good invoices alone.
    for (const LetturaPostel::ClienteSenzaRecapito &c : std::as_const(s.incompleti))
        mancanze << LetturaPostel::MancanzaCliente(c);
    if (invio) {
        const QString lettera = cartellaDocumenti() + NomeFilePostel(InvioBollettini::Lettera);
        if (!QFileInfo(lettera).isFile())
            mancanze << mancaLettera(lettera);
        if (ImpostazioniPostelInstallazione::IndirizzoBollettini().isEmpty())
            mancanze << mancaIndirizzo();
    }
    if (!mancanze.isEmpty()) {
        tqSistema::Messaggio(messaggioMancanze(mancanze), tqSistema::vbExclamation, windowTitle());
        return false;
    }
    // Reached only with no incomplete customer, so at least one invoice is present: a true result
    // means m_fatture is not empty.
    m_fatture = std::move(s.fatture);
    return true;
}

// quale chooses the print: 0 the list, 1 the data form, any other value both. lCreaFile is passed
// on to each print to say whether its file is to be created.
void frmPostelGenerazioneFile::Stampe(bool lCreaFile, int quale)
{
    StampaBollettazione::Lotto lotto;
    lotto.anno = txtAnno->text();
    lotto.da = txtDa->text();
    lotto.a = txtA->text();
    // The due date goes in twice, as typed and as a date, so that the prints can use either
    // without converting it.
    lotto.scadenzaTestuale = txtScadenza->text();
    lotto.scadenza = DateItaliane::LeggiData(txtScadenza->text());
    lotto.contoCorrente = cContoCorrente;
    lotto.denominazione = mDittaInLinea::NomeAziendaInLinea();
    // The count comes from the last selection, so SelezionaFatture must have run for the same
    // fields.
    lotto.fatture = int(m_fatture.size());
    // Bare names in one fixed order for both layouts, unlike Allegati, which gives full paths in
    // the order of the layout.
    for (int tipo : {InvioBollettini::Lettera, InvioBollettini::Dati, InvioBollettini::Modulo})
        lotto.allegati << NomeFilePostel(tipo);
    lotto.nomeStampa = QStringLiteral("__POSTEL__") + cartellaDocumenti() + NomeFilePostel(InvioBollettini::Base);
    // The two conditions exclude one value each: 0 skips the form and 1 skips the list, so -1
    // passes both and the form comes first.
    if (quale != 0)
        (void)StampaBollettazione::StampaModuloDati(this, m_tracciato, lotto, lCreaFile);
    // Lets the window repaint between the two prints while clicks and keys wait, so the fields
    // cannot be changed halfway through a batch.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (quale != 1)
        (void)StampaBollettazione::StampaElencoPostel(this, m_tracciato, lotto, m_fatture, lCreaFile);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
