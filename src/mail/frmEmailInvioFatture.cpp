/*
 * Sends the invoices picked by year, number range and customer group by e-mail, one at a time, and
 * keeps a text log of the outcome of each. Confirming the card takes the boxes through Parametri
 * into Esegui, which reads the selection, asks once whether to start and then calls InviaFattura
 * for each invoice until the list ends or the user stops. InviaFattura gets its PDF from
 * CreaAllegato and passes the message to the active billing services. The steps share m_log, which
 * Esegui empties and ChiudiRegistro writes to disk, and one Attesa object, closed before each
 * question.
 */
#include "mail/frmEmailInvioFatture.h"

#include "common/CauseErrori.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/InvioEMailDocumento.h"
#include "invoicing/ServiziFatturazione.h"
#include "mail/TestiInvioFatture.h"
#include "mail/frmImpostazioniPosta.h"
#include "printing/CampiStampa.h"
#include "shell/ServiziShell.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QUrl>

namespace tg = tqGestioneTabelle;
namespace lt = LetturaInvioFatture;
namespace tx = TestiInvioFatture;

namespace {

const QString A_Capo = QStringLiteral("\r\n");

// The window's size in twips.
constexpr int Larghezza = 9000;
constexpr int Altezza = 5400;

// The values are both the .n of the definitions and the index into DatiScheda, so the order
// matters. NumeroDati must stay last: it is the count, 4, handed to the base class.
enum : quint8 { DatoAnno = 0, DatoDal, DatoAl, DatoGruppo, NumeroDati };

// Leaving the year or the group runs its check, as Enter does.
const DefinizioneDato Definizioni[] = {
    {.n = DatoAnno,
     .controllo = "txtAnno",
     .etichetta = "Anno Fatture",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .obbligatorio = true,
     .minimo = 2002,
     .controllaAllUscita = true},
    {.n = DatoDal,
     .controllo = "txtDal",
     .etichetta = "Fattura iniziale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9},
    {.n = DatoAl, .controllo = "txtAl", .etichetta = "Fattura finale", .tipoInput = cDato::InputCifre, .lunghezza = 9},
    {.n = DatoGruppo, .controllo = "txtGruppo", .controllaAllUscita = true},
};

// A number typed in a digits-only box; none when empty.
std::optional<qint64> Numero(const QLineEdit *casella)
{
    // Blanks alone count as an empty box, so the caller gets no value rather than 0.
    const QString testo = casella->text().trimmed();
    if (testo.isEmpty())
        return std::nullopt;
    return testo.toLongLong();
}

lt::Archivio ArchivioAzienda()
{
    return lt::Archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

} // namespace

// The wait window of the run, yielded around so that it paints; closed on
// every way out, an exception included.
class frmEmailInvioFatture::Attesa
{
public:
    explicit Attesa(QWidget *proprietario) : m_proprietario(proprietario) {}
    ~Attesa() { Chiudi(); }
    Attesa(const Attesa &) = delete;
    Attesa &operator=(const Attesa &) = delete;

    // Events are processed before the window opens, so the dialog just closed is cleared from the
    // screen, and again after it, so that the window is drawn before the blocking work starts.
    void Mostra()
    {
        QCoreApplication::processEvents();
        frmAttesa::Istanza()->Msg(tx::Attesa, false, 2);
        m_aperta = true;
        QCoreApplication::processEvents();
    }
    // May be called any number of times: m_aperta lets only the first call after a Mostra unload
    // the window. InviaFattura relies on this, closing before each dialog without knowing whether
    // the window is open.
    void Chiudi()
    {
        if (m_aperta)
            frmAttesa::Scarica();
        m_aperta = false;
    }

private:
    QWidget *m_proprietario;
    bool m_aperta = false;
};

frmEmailInvioFatture::frmEmailInvioFatture(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmEmailInvioFatture"),
                      .didascalia = tx::Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    corInput0 = scheda;
    corInput0->setObjectName(QStringLiteral("corInput0"));
    corInput0->setWindowTitle(tx::Didascalia);
    auto *g = new QGridLayout(corInput0);
    // The object names given here are the ones the .controllo entries of Definizioni refer to, so
    // a box must be renamed in both places.
    const auto casella = [this](const char *nome) {
        auto *t = new QLineEdit(corInput0);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    txtAnno = casella("txtAnno");
    txtDal = casella("txtDal");
    txtAl = casella("txtAl");
    txtGruppo = casella("txtGruppo");
    etcNumeri = new QLabel(corInput0);
    etcNumeri->setObjectName(QStringLiteral("etcNumeri"));
    etcNumeri->setTextFormat(Qt::PlainText);
    etcNumeri->setStyleSheet(QStringLiteral("color: red"));

    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Fatture anno")), 0, 0);
    g->addWidget(txtAnno, 0, 1);
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("dal n.")), 1, 0);
    g->addWidget(txtDal, 1, 1);
    g->addWidget(Etichetta(corInput0, 2, QStringLiteral("al n.")), 1, 2);
    g->addWidget(txtAl, 1, 3);
    g->addWidget(etcNumeri, 1, 4);
    g->addWidget(Etichetta(corInput0, 3, QStringLiteral("Gruppo Clienti")), 2, 0);
    g->addWidget(txtGruppo, 2, 1);
    // Index 4 is the label that InizializzaInput hands to ImpostaGruppo as etcLabel[4], next to
    // the group box.
    QLabel *descrizione = Etichetta(corInput0, 4);
    descrizione->setFrameShape(QFrame::Panel);
    descrizione->setFrameShadow(QFrame::Sunken);
    g->addWidget(descrizione, 2, 2, 1, 3);
    g->setColumnStretch(4, 1);
    g->setRowStretch(3, 1);

    connect(txtAnno, &QLineEdit::textChanged, this, &frmEmailInvioFatture::VerificaIntervallo);
    connect(txtDal, &QLineEdit::textChanged, this, &frmEmailInvioFatture::VerificaIntervallo);
    connect(txtAl, &QLineEdit::textChanged, this, &frmEmailInvioFatture::VerificaIntervallo);

    // Comes last, when the boxes and labels of the card exist and have their names.
    CreaFrame();
}

frmEmailInvioFatture::~frmEmailInvioFatture() = default;

// ---- Frame events ------------------------------------------------------------------

void frmEmailInvioFatture::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiStampa::ImpostaGruppo(aDati[DatoGruppo], txtGruppo, etcLabel[4]);
}

// Setting AnnullaComando tells the frame that the command has been dealt with here; other commands
// are left as they came.
void frmEmailInvioFatture::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("ImpostazioniPosta")) {
        AnnullaComando = true;
        frmImpostazioniPosta impostazioni(this);
        impostazioni.exec();
    }
}

// Proposes the most recent year of the archive and the first and last invoice number of that year.
// With no year to propose or to read, the range is left alone.
void frmEmailInvioFatture::SchedaAzzera(DatiScheda &aDati, QString &)
{
    const lt::Archivio archivio = ArchivioAzienda();
    if (const std::optional<int> anno = archivio.AnnoRecente())
        aDati[DatoAnno].Valore(QString::number(*anno));
    // The year is read back from the box, so one already standing there still gives a range when
    // the archive has no recent year.
    const QString anno = txtAnno->text().trimmed();
    if (anno.isEmpty())
        return;
    if (const auto intervallo = archivio.Intervallo(anno.toInt())) {
        aDati[DatoDal].Valore(QString::number(intervallo->first));
        aDati[DatoAl].Valore(QString::number(intervallo->second));
    }
}

void frmEmailInvioFatture::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

// Runs for the year alone and for the whole card; leaving the other boxes passes unchecked. An
// empty year converts to 0 and is looked up like any other number. A year without invoices cancels
// the step and returns the focus to its box.
void frmEmailInvioFatture::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo != DatoAnno && nControllo != tqFrame::TuttaLaScheda)
        return;
    const int anno = txtAnno->text().trimmed().toInt();
    if (ArchivioAzienda().FattureAnno(anno) > 0)
        return;
    tqSistema::Messaggio(tx::NessunaFatturaAnno(anno), tqSistema::vbExclamation, windowTitle());
    txtAnno->setFocus(Qt::OtherFocusReason);
    Annulla = true;
}

void frmEmailInvioFatture::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    Esegui(Parametri());
}

// An empty end of the range stays without a value, which Selezione can tell from a typed 0; the
// year, in contrast, becomes 0 when its box is empty.
lt::Parametri frmEmailInvioFatture::Parametri() const
{
    lt::Parametri p;
    p.nAnno = txtAnno->text().trimmed().toInt();
    p.nDal = Numero(txtDal);
    p.nAl = Numero(txtAl);
    p.cGruppo = txtGruppo->text().trimmed();
    return p;
}

// ---- The run ---------------------------------------------------------------------

void frmEmailInvioFatture::Esegui(const lt::Parametri &p)
{
    // Emptied at the start because the window can run more than once and each log must hold one
    // run.
    m_log.clear();
    Attesa attesa(this);
    attesa.Mostra();
    const lt::Archivio archivio = ArchivioAzienda();
    mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneProForma"), mDittaInLinea::TitoloProForma());
    const std::vector<lt::Fattura> fatture = archivio.Selezione(p);
    attesa.Chiudi();
    if (fatture.empty()) {
        tqSistema::Messaggio(tx::NessunaFattura, tqSistema::vbExclamation, windowTitle());
        return;
    }
    const int n = int(fatture.size());
    if (tqSistema::Messaggio(tx::DomandaAvvio(n), tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) !=
        tqSistema::vbYes)
        return;

    bool forzata = false;
    // The counter starts at 1 because it is shown to the user and written in the log, hence the i
    // - 1 for the vector. If the user cancels at the second of three invoices, the log holds a
    // full line for 1, then "2) " with the forced closing text, and the third is not touched.
    for (int i = 1; i <= n; ++i) {
        if (InviaFattura(archivio, fatture[size_t(i - 1)], i, n, attesa) == Seguito::Interrompi) {
            forzata = true;
            break;
        }
    }
    attesa.Chiudi();
    ChiudiRegistro(forzata);
}

// Handles one invoice and adds its numbered entry to the log. Only Cancel, or closing the question
// without an answer, returns Interrompi; a missing address, a No, a missing PDF or a failed
// sending are logged and the run goes on.
frmEmailInvioFatture::Seguito frmEmailInvioFatture::InviaFattura(const lt::Archivio &archivio, const lt::Fattura &f,
                                                                 int i, int n, Attesa &attesa)
{
    const QString descrizione =
        tx::DescrizioneDocumento(f.nSezionale, {mDittaInLinea::TitoloFattura(), mDittaInLinea::TitoloFatturaSezionale(),
                                                mDittaInLinea::TitoloIntegrazione()});
    // Session values are shared by the program, so they are set again for each invoice before
    // CreaAllegato prints it; otherwise the sign and title of the previous one would remain.
    mDittaInLinea::ValoreSessione(QStringLiteral("SegnoMovimento"), f.nSegno);
    mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneDocumento"), descrizione);
    const QString intestazione = tx::Intestazione(descrizione, mDittaInLinea::NomeAziendaInLinea(), f.nNumero, f.dData);
    m_log += QString::number(i) + QStringLiteral(") ");

    if (f.cEmail.isEmpty()) {
        attesa.Chiudi();
        tqSistema::Messaggio(tx::IndirizzoMancante(f.cRagioneSociale), tqSistema::vbExclamation, tx::Avvertimento);
        m_log += tx::RigaSenzaIndirizzo(intestazione, f.cRagioneSociale) + A_Capo;
        return Seguito::Avanti;
    }
    const bool pec = tx::PostaCertificata(f.cEmail);
    attesa.Chiudi();
    const quint8 risposta = tqSistema::Messaggio(tx::DomandaInvio(i, n, f.cRagioneSociale, f.cEmail),
                                                 tqSistema::vbYesNoCancel + tqSistema::vbQuestion, windowTitle());
    if (risposta == tqSistema::vbNo) {
        m_log += tx::RigaAnnullata(intestazione, f.cRagioneSociale, pec) + A_Capo;
        return Seguito::Avanti;
    }
    // Whatever is neither Yes nor No stops the run. No line end is added here, since
    // ChiudiRegistro puts one after the whole text.
    if (risposta != tqSistema::vbYes) {
        m_log += tx::ChiusuraForzata;
        return Seguito::Interrompi;
    }

    attesa.Mostra();
    // The sign of the document goes into the account statement too, so the text depends on the
    // invoice and not only on the customer.
    const QString estratto = tx::Estratto(archivio.Estratto(f.nCodRubrica), f.nSegno);
    const QString firma = tx::Firma(archivio.Firma());
    QCoreApplication::processEvents();
    const QString allegato = CreaAllegato(f, descrizione, intestazione);
    QCoreApplication::processEvents();
    if (allegato.isEmpty()) {
        attesa.Chiudi();
        tqSistema::Messaggio(InvioEMailDocumento::MessaggioPdfNonCreato, tqSistema::vbExclamation, windowTitle());
        m_log += tx::RigaNonInviata(intestazione, f.cRagioneSociale, tx::PdfNonCreato) + A_Capo;
        return Seguito::Avanti;
    }

    ServiziFatturazione::MessaggioEMail mail;
    mail.cEmailDestinatario = f.cEmail;
    mail.cEmailOggetto = tx::Oggetto(intestazione);
    mail.cEmailMessaggio = tx::Corpo(intestazione, f.cRagioneSociale, estratto, firma);
    mail.cEmailFileAllegato = allegato;
    mail.cEmailCCn = QString();
    mail.lConfermaInvio = true;
    mail.proprietario = this;
    // The wait window goes away before the sending, which may put its own window in front of the
    // user.
    attesa.Chiudi();
    const PostaElettronica::Esito esito = ServiziFatturazione::Attivi().EMail(mail);
    // The log lines built in these cases carry no line end; the one after the switch serves them
    // all. Scartato is logged with the same text as a No to the question, and only Fallito shows a
    // message.
    switch (esito.nEsito) {
    case PostaElettronica::EsitoInvio::Inviato:
    case PostaElettronica::EsitoInvio::Consegnato:
        m_log += tx::RigaInviata(intestazione, f.cRagioneSociale);
        break;
    case PostaElettronica::EsitoInvio::Scartato:
        m_log += tx::RigaAnnullata(intestazione, f.cRagioneSociale, pec);
        break;
    case PostaElettronica::EsitoInvio::Fallito:
        tqSistema::Messaggio(InvioEMailDocumento::MessaggioEsito(esito), tqSistema::vbExclamation, windowTitle());
        m_log += tx::RigaNonInviata(intestazione, f.cRagioneSociale, esito.cMotivo);
        break;
    }
    m_log += A_Capo;
    return Seguito::Avanti;
}

// Prints the invoice to PDF and renames the file after the document heading, so the customer
// receives a telling name. Returns the full path, or an empty string when no file was produced or
// the renaming failed.
QString frmEmailInvioFatture::CreaAllegato(const lt::Fattura &f, const QString &cDescrizione,
                                           const QString &cIntestazione)
{
    // The layout writes under a fixed name: a file left by an earlier print
    // must not pass for this invoice's.
    const QString cartella = tqVersioni::CartellaTemp();
    // The names are joined to the folder without a separator, so CartellaTemp has to end with one.
    const QString allegatoLayout = cartella + ServiziFatturazione::NomeFileAllegato;
    QFile::remove(allegatoLayout);
    ServiziFatturazione::StampaDocumento stampa;
    stampa.nID = f.nID;
    stampa.lEmesso = true;
    stampa.lPdf = true;
    stampa.lArchivioDigitale = false;
    stampa.lInvioEMail = true;
    stampa.lCartellaConsultazione = false;
    stampa.proprietario = this;
    stampa.cTitolo = cDescrizione;
    ServiziFatturazione::Attivi().StampaFattura(stampa);

    const QString allegato = cartella + InvioEMailDocumento::NomeFile(cIntestazione) + QStringLiteral(".pdf");
    // QFile::rename does not overwrite, so a PDF left by an earlier sending of the same invoice
    // has to go first. The print call gives no result here: the presence of the file is what tells
    // success.
    QFile::remove(allegato);
    if (!QFileInfo(allegatoLayout).isFile() || !QFile::rename(allegatoLayout, allegato))
        return QString();
    return allegato;
}

// Completes the log and writes it. A forced end already has its closing text from InviaFattura, so
// the regular one is added only when the loop reached its end.
void frmEmailInvioFatture::ChiudiRegistro(bool lForzata)
{
    if (m_log.isEmpty())
        return;
    if (!lForzata)
        m_log += tx::ChiusuraRegolare;
    // The name is built from Orologio::Oggi() alone, so a later run with the same value replaces
    // the earlier log.
    const QString percorso = tqVersioni::CartellaTemp() + tx::NomeFileLog(Orologio::Oggi());
    // Written whole under a temporary name, then put in place of an older log.
    QSaveFile file(percorso);
    const QByteArray testo = (m_log + A_Capo).toUtf8();
    // A short write counts as a failure, and until commit succeeds a log already in place keeps
    // its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit()) {
        tqSistema::Messaggio(QStringLiteral("Impossibile scrivere il file di Log ") + percorso + A_Capo +
                                 CauseErrori::File(file),
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    if (tqSistema::Messaggio(tx::VisualizzaLog, tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) ==
        tqSistema::vbYes)
        MainModulo::Servizi().ApriCollegamento(QUrl::fromLocalFile(percorso));
}

// ---- Control events -----------------------------------------------------------------

void frmEmailInvioFatture::VerificaIntervallo()
{
    // The warning is cleared first and set only when both ends are typed and reversed: 120 to 45
    // shows it, 45 to 45 or a single end does not.
    etcNumeri->clear();
    const std::optional<qint64> dal = Numero(txtDal);
    const std::optional<qint64> al = Numero(txtAl);
    if (dal && al && *dal > *al)
        etcNumeri->setText(tx::IntervalloNonValido);
}
