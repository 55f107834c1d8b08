/*
 * Builds invoice packages, shows their contents and sends them to the exchange system. A new card
 * goes through SchedaAzzera, SchedaValidate and SchedaConferma, which creates the package and may
 * send it at once; a stored one goes through SchedaCarica and can only be viewed or deleted.
 * InviaTutti sends the waiting packages from a menu command. lNuovo tells the two kinds of card
 * apart, while lInCorso and the transmission's own state keep other actions out during a send.
 * InizializzaForm must run first, because Archivio works on the folders it sets.
 */
#include "sdi/frmFECreazioneArchivioZip.h"

#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "sdi/NotificheSdi.h"
#include "sdi/RicezioneSDI.h"
#include "sdi/TrasmissioneSDI.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringEncoder>
#include <QTextBrowser>

namespace tg = tqGestioneTabelle;
using tqSistema::Messaggio;

namespace {

const QString Didascalia = QStringLiteral("Creazione / Invio Pacchetti verso SDI");
constexpr int Larghezza = 10800;
constexpr int Altezza = 7200;

// The test box is the card's only data field; the page, the bar and the two labels just display.
const DefinizioneDato Definizioni[] = {
    {.n = frmFECreazioneArchivioZip::DatoTest, .controllo = "chkTest"},
};

// The second button, No, is the default, so pressing Enter by habit neither deletes, creates nor
// sends anything.
constexpr int SiNo = tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2;

} // namespace

const QString frmFECreazioneArchivioZip::AvvisoInCorso =
    QStringLiteral("È in corso un invio al Sistema di Interscambio: attendere che sia terminato.");

frmFECreazioneArchivioZip::frmFECreazioneArchivioZip(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmFECreazioneArchivioZip"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    chkTest = new QCheckBox(QStringLiteral("Test di Invio: Nessun Valore Legale"), corInput0);
    chkTest->setObjectName(QStringLiteral("chkTest"));
    www = new QTextBrowser(corInput0);
    www->setObjectName(QStringLiteral("www"));
    // A click on a link must not make the browser load another page in place of the package's
    // contents.
    www->setOpenLinks(false);
    barProgress = new QProgressBar(corInput0);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->setTextVisible(false);
    barProgress->hide();
    etcUserInfo = new QLabel(corInput0);
    etcUserInfo->setObjectName(QStringLiteral("etcUserInfo"));
    etcUserInfo->setAlignment(Qt::AlignCenter);
    etcUserInfo->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    etcFTPInfo = new QLabel(corInput0);
    etcFTPInfo->setObjectName(QStringLiteral("etcFTPInfo"));
    etcFTPInfo->setStyleSheet(QStringLiteral("color: grey; font-size: small;"));
    g->addWidget(chkTest, 0, 0);
    g->addWidget(www, 1, 0);
    g->addWidget(barProgress, 2, 0);
    g->addWidget(etcUserInfo, 3, 0);
    g->addWidget(etcFTPInfo, 4, 0);
    g->setRowStretch(1, 1);

    // Owned by the window through the parent. It reports by signals: Passo and Trasferimento go
    // straight into the two labels, Avanzamento drives the bar.
    m_trasmissione = new TrasmissioneSDI(this);
    connect(m_trasmissione, &TrasmissioneSDI::Passo, etcUserInfo, &QLabel::setText);
    connect(m_trasmissione, &TrasmissioneSDI::Trasferimento, etcFTPInfo, &QLabel::setText);
    connect(m_trasmissione, &TrasmissioneSDI::Avanzamento, this, [this](qint64 valore, qint64 massimo) {
        // No known total hides the bar. A QProgressBar whose minimum and maximum are both 0 would
        // show an endless busy animation instead.
        if (massimo <= 0) {
            barProgress->hide();
            return;
        }
        // The bar counts in units that fit an int whatever the size.
        const qint64 scala = massimo > 1000000000 ? massimo / 1000000000 + 1 : 1;
        // With massimo at 5000000000, scala is 5 + 1 = 6 and the maximum becomes 833333333. Up to
        // 1000000000 scala stays 1. Value and maximum are divided alike, so the proportion holds.
        barProgress->setMaximum(int(massimo / scala));
        barProgress->setValue(int(valore / scala));
        barProgress->show();
    });
    CreaFrame();
}

frmFECreazioneArchivioZip::~frmFECreazioneArchivioZip() = default;

void frmFECreazioneArchivioZip::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    nInput = NumeroDati;
    Frame()->DisabilitaAutoIns = true;
    const QString azienda = tg::Percorso(tg::PercorsoAzienda);
    cCartellaFatturePA = azienda + QStringLiteral("FatturePA/");
    tg::Percorso(tg::PercorsoFatturePA, cCartellaFatturePA);
    cCartellaZipInvio = tqVersioni::CartellaTemp() + QStringLiteral("FEVelmorasti/");
    cCartellaDatiVersoSDI = azienda + QStringLiteral("DatiVersoSDI/");
    // mkpath creates the missing parents too and succeeds when the folder already exists, so this
    // can run at each opening.
    for (const QString &c : {cCartellaFatturePA, cCartellaZipInvio, cCartellaDatiVersoSDI})
        QDir().mkpath(c);
    // What a creation or a deletion killed half way left in the outgoing
    // folder is set right before the list shows the packages.
    // A package that the journal does not know is put aside, and told.
    try {
        // Needs the three folder members set above, which Archivio() hands over.
        const ArchivioPacchettiInvio::Ripristino r = Archivio().RipristinaInterrotti();
        if (!r.estranei.empty())
            Messaggio(ScrittureInCorso::TestoEstranei(cCartellaDatiVersoSDI,
                                                      QStringLiteral("il diario dei pacchetti di invio"), r.estranei),
                      tqSistema::vbExclamation, ArchivioPacchettiInvio::TitoloCreazione);
    } catch (const Errore &e) {
        // The error is shown and goes no further, so the window still opens and its list stays
        // reachable.
        Messaggio(e.Descrizione(), tqSistema::vbCritical, ArchivioPacchettiInvio::TitoloCreazione);
    }
}

void frmFECreazioneArchivioZip::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

// Makes a new object at each call from the current folders and company connection. The three
// folders are matched by position and have the same type, so swapping two of them would still
// compile.
ArchivioPacchettiInvio frmFECreazioneArchivioZip::Archivio() const
{
    return ArchivioPacchettiInvio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                  {cCartellaFatturePA, cCartellaDatiVersoSDI, cCartellaZipInvio});
}

QString frmFECreazioneArchivioZip::CodiceFiscaleAzienda() const
{
    return Archivio().CodiceFiscaleAzienda();
}

// Shows the page and leaves a copy in the temporary folder. The browser is fed from the string,
// not from the file, so a copy that cannot be written does not change what the user sees.
void frmFECreazioneArchivioZip::MostraPagina(const QString &cTesto)
{
    cPagina = cTesto;
    const QString file = tqVersioni::CartellaTemp() + QStringLiteral("FileInvioZip.htm");
    QFile::remove(file);
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        // The copy on disk is encoded in Windows-1252, whereas cPagina and the browser keep the
        // Unicode text.
        QStringEncoder cp1252("Windows-1252");
        f.write(cp1252.encode(cTesto));
    }
    www->setHtml(cTesto);
}

// Returns true when the caller must give up, and has then already told the user why. Callers only
// need to return, after setting Annulla where their event requires it.
bool frmFECreazioneArchivioZip::RifiutaSeOccupata()
{
    if (!lInCorso && !m_trasmissione->Occupata())
        return false;
    Messaggio(AvvisoInCorso, tqSistema::vbExclamation, windowTitle());
    return true;
}

void frmFECreazioneArchivioZip::SchedaAzzera(DatiScheda &, QString &)
{
    lNuovo = true;
    chkTest->setEnabled(true);
    chkTest->setChecked(false);
    // In 2018 the box is checked and locked, so that only test packages can be made; in other
    // years it starts unchecked and free.
    if (Orologio::Oggi().year() == 2018) {
        chkTest->setEnabled(false);
        chkTest->setChecked(true);
    }
    // SchedaCarica disables and hides this button, so a new card that follows a stored one has to
    // bring it back.
    if (QPushButton *ok = Frame()->ButtonOK()) {
        ok->setEnabled(true);
        ok->show();
    }
    const QString cf = CodiceFiscaleAzienda();
    // The whole name is put in capitals, extension included: a code "x1" with the progressive "ab"
    // gives "ITX1_AB.ZIP".
    cNomePacchetto = (QStringLiteral("IT") + cf + QLatin1Char('_') +
                      mFatturaElettronica::NuovoProgressivoInvio(true, cf) + QStringLiteral(".zip"))
                         .toUpper();
    // Comes after the box and the name are settled, because the page is built from both.
    MostraPagina(Archivio().ContenutoPacchetto(cNomePacchetto, chkTest->isChecked(), false, Orologio::Oggi()));
}

void frmFECreazioneArchivioZip::SchedaCarica(DatiScheda &, qint32 &IDRecord, QString &, quint8 &)
{
    // A stored package is read only: with lNuovo false SchedaConferma returns at once, and the
    // test box shows how the package was made without letting it change.
    lNuovo = false;
    chkTest->setEnabled(false);
    chkTest->setChecked(Archivio().PacchettoDiProva(IDRecord));
    if (QPushButton *ok = Frame()->ButtonOK()) {
        ok->setEnabled(false);
        ok->hide();
    }
    MostraPagina(Archivio().InfoPacchetto(IDRecord));
}

void frmFECreazioneArchivioZip::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // Refusal is the starting point: every early return, or an exception from the deletion, leaves
    // the record in place. The flag is lowered only after the package has been deleted.
    Annulla = true;
    if (RifiutaSeOccupata())
        return;
    ArchivioPacchettiInvio archivio = Archivio();
    // An empty text means that the deletion is allowed; otherwise the text is the reason shown to
    // the user.
    if (const QString rifiuto = archivio.RifiutoEliminazione(IDRecord); !rifiuto.isEmpty()) {
        Messaggio(rifiuto, tqSistema::vbExclamation, ArchivioPacchettiInvio::TitoloEliminazione);
        return;
    }
    if (Messaggio(QStringLiteral("Confermi l'eliminazione del File Compresso\r\n") + archivio.NomePacchetto(IDRecord) +
                      QLatin1Char('?'),
                  SiNo, ArchivioPacchettiInvio::TitoloEliminazione) != tqSistema::vbYes)
        return;
    archivio.EliminaPacchettoInvio(IDRecord);
    Annulla = false;
}

void frmFECreazioneArchivioZip::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card holds no edits to save; the work is done by the OK button.
    lModificata = false;
}

void frmFECreazioneArchivioZip::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    if (RifiutaSeOccupata()) {
        Annulla = true;
        return;
    }
    const QString titolo = windowTitle();
    // A test package skips both the connection check and the mandate check, and goes on to the
    // count of the documents.
    if (!chkTest->isChecked()) {
        // Raised around the check so that a command or a deletion arriving meanwhile is refused,
        // as during a send.
        lInCorso = true;
        const bool collegato = m_trasmissione->VerificaCollegamento(ServiziAzienda::CodiceClienteIntermediario());
        lInCorso = false;
        if (!collegato) {
            Messaggio(RicezioneSDI::TestoNonCollegato(m_trasmissione->Causa()), tqSistema::vbCritical, titolo);
            Annulla = true;
            return;
        }
        const QString casella = ServiziAzienda::CodiceClienteIntermediario().trimmed();
        const QString elenco = tg::Percorso(tg::PercorsoFE) + casella + QStringLiteral(".xml");
        // A missing list gives an empty text, in which no company is found, so the outcome is the
        // same as for a company without mandate.
        const QString xml =
            QFileInfo(elenco).isFile() ? ServiziAzienda::Xml().LeggiDocumentoXml(elenco, false) : QString();
        const QString cf = CodiceFiscaleAzienda();
        // The list has one element per company, named "CF" plus the tax code, for example
        // CF01234567890. The empty code is tested first, since the search would otherwise be for
        // "CF" alone.
        if (cf.isEmpty() || ServiziAzienda::Xml().LeggiElementoXml(xml, QStringLiteral("CF") + cf).isEmpty()) {
            Messaggio(QStringLiteral("ATTENZIONE!\r\nAzienda non abilitata all'invio!\r\nVerificare di avere inviato "
                                     "Delega Mandato per la trasmissione delle Fatture Elettroniche."),
                      tqSistema::vbCritical, titolo);
            Annulla = true;
            return;
        }
    }
    // Besides the number of ready documents, this returns two lists of those left out: files for
    // the PA still to be signed, and documents that would be rejected.
    const ArchivioPacchettiInvio::Pronti pronti = Archivio().ContaPronti();
    QString elenco = pronti.cNonFirmati.isEmpty()
                         ? QString()
                         : QStringLiteral("\r\nQuesto pacchetto non conterrà i seguenti file che dovranno "
                                          "necessariamente essere firmati in quanto destinati alla PA:\r\n") +
                               pronti.cNonFirmati;
    if (!pronti.cRifiutati.isEmpty())
        elenco += QStringLiteral("\r\nQuesto pacchetto non conterrà i seguenti documenti, che il Sistema di "
                                 "Interscambio scarterebbe:\r\n") +
                  pronti.cRifiutati;
    // The lists of excluded documents go into this message too, so the user learns why nothing is
    // ready.
    if (pronti.nConteggio == 0) {
        Messaggio(QStringLiteral("Nessun Documento pronto per lo Zip!") +
                      (elenco.isEmpty() ? QString() : QStringLiteral("\r\n") + elenco),
                  tqSistema::vbInformation, titolo);
        Annulla = true;
        return;
    }
    const QString domanda = QStringLiteral("Sono presenti n. ") + QString::number(pronti.nConteggio) +
                            QStringLiteral(" documenti pronti per essere inseriti nel pacchetto compresso.\r\n") +
                            (elenco.isEmpty() ? QString() : elenco + QStringLiteral("\r\n")) +
                            QStringLiteral("Vuoi continuare?");
    // Anything but Yes cancels the OK, and no package is created.
    if (Messaggio(domanda, SiNo, titolo) != tqSistema::vbYes)
        Annulla = true;
}

void frmFECreazioneArchivioZip::SchedaConferma(DatiScheda &, qint32 &IDRecord, bool &Annulla)
{
    // Only a new card creates something; confirming a stored package has no effect.
    if (!lNuovo)
        return;
    if (RifiutaSeOccupata()) {
        Annulla = true;
        return;
    }
    const QString titolo = windowTitle();
    // Works on a copy: cNomePacchetto takes the name over only after a successful creation, so a
    // failure leaves the one shown on the card.
    QString nome = cNomePacchetto;
    try {
        // The callback handles pending events during the creation, so the window keeps repainting.
        IDRecord = Archivio().CreaPacchettoInvio(nome, chkTest->isChecked(), Orologio::Adesso(),
                                                 [] { QCoreApplication::processEvents(); });
    } catch (const Errore &e) {
        Messaggio(e.Descrizione(), tqSistema::vbCritical, ArchivioPacchettiInvio::TitoloCreazione);
        Annulla = true;
        return;
    }
    cNomePacchetto = nome;
    // From here on the package exists. Another OK on the same card cannot create a second one, and
    // SchedaVisualizza hides the button.
    lNuovo = false;
    QCoreApplication::processEvents();
    if (Messaggio(QStringLiteral("File compresso ") + nome +
                      QStringLiteral(" creato con successo!\r\n\r\nVuoi inviare adesso il file al Sistema di "
                                     "Interscambio?\r\n(è possibile inviarlo successivamente, insieme ad altri "
                                     "pacchetti)"),
                  SiNo, titolo) != tqSistema::vbYes)
        return;
    // A failed send does not set Annulla: the package has been created and stays, without the mark
    // of a sent one.
    if (!InviaPacchetto(nome)) {
        Messaggio(QStringLiteral("Errore nel trasferimento del file ") + nome, tqSistema::vbInformation, titolo);
        return;
    }
    // Marked only after the transfer has succeeded; marking earlier would record as sent a package
    // that never left.
    Archivio().SegnaPacchettoInviato(IDRecord);
    Messaggio(QStringLiteral("Trasferimento file ") + nome + QStringLiteral(" avvenuto con successo!"),
              tqSistema::vbInformation, titolo);
}

void frmFECreazioneArchivioZip::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    // Repeats the hiding done in SchedaCarica, and also covers the card whose package has just
    // been created, where lNuovo was cleared without a load.
    if (nTipo == tqFrame::Vista::SchedaInput && !lNuovo)
        if (QPushButton *ok = Frame()->ButtonOK())
            ok->hide();
}

void frmFECreazioneArchivioZip::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (lInCorso || m_trasmissione->Occupata()) {
        // Nothing else starts inside a send: not another send, not a card, not the window's end.
        AnnullaComando = true;
        Messaggio(AvvisoInCorso, tqSistema::vbExclamation, windowTitle());
        return;
    }
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("InviaZip")) {
        InviaTutti(AnnullaComando);
        // The command is used up here whatever InviaTutti did, so the frame has nothing left to do
        // with it.
        AnnullaComando = true;
    }
}

// Sends one package and returns whether it went through; marking it as sent is left to the caller.
// lInCorso is up during the transfer, which makes RifiutaSeOccupata and MenuComando turn other
// actions away.
bool frmFECreazioneArchivioZip::InviaPacchetto(const QString &cNome)
{
    lInCorso = true;
    // The local file is looked up by the name as given, while the name passed for the transfer is
    // trimmed and in capitals: " it1_a.zip " becomes "IT1_A.ZIP".
    const bool ok = m_trasmissione->InviaPacchetto(Archivio().FilePacchetto(cNome), cNome.trimmed().toUpper());
    lInCorso = false;
    return ok;
}

void frmFECreazioneArchivioZip::InviaTutti(bool &AnnullaComando)
{
    const QString titolo = windowTitle();
    // The list is taken once, before the question, so the number the user confirms is the number
    // of packages the loop goes through.
    const std::vector<ArchivioPacchettiInvio::InAttesa> attesa = Archivio().PacchettiInAttesa();
    const int conteggio = int(attesa.size());
    if (conteggio == 0) {
        Messaggio(QStringLiteral("Nessun file da inviare a SDI."), tqSistema::vbInformation, titolo);
        AnnullaComando = true;
        return;
    }
    if (Messaggio(QStringLiteral("Stai per inviare n. ") + QString::number(conteggio) +
                      QStringLiteral(" file compressi.\r\nVuoi continuare?"),
                  SiNo, titolo) != tqSistema::vbYes) {
        AnnullaComando = true;
        return;
    }
    bool fallito = false;
    // Stops at the first failure. If the third of five fails, the first two are already marked as
    // sent, while the third and the two after it are not.
    for (const ArchivioPacchettiInvio::InAttesa &p : attesa) {
        if (!InviaPacchetto(p.cNome)) {
            Messaggio(QStringLiteral("Errore nel trasferimento del file ") + p.cNome +
                          QStringLiteral(".\r\nL'invio verrà interrotto!"),
                      tqSistema::vbInformation, titolo);
            fallito = true;
            break;
        }
        // Marked one by one, right after each transfer, so that a later failure cannot cause
        // packages already delivered to be sent again.
        Archivio().SegnaPacchettoInviato(p.nId);
        QCoreApplication::processEvents();
    }
    // Read again after a failure too, since some packages may have been marked before the stop.
    Frame()->RileggeDatabase();
    // With no failure the loop has sent the whole list, so conteggio is also the number
    // transferred.
    if (!fallito)
        Messaggio(QStringLiteral("Trasferimento n. ") + QString::number(conteggio) +
                      QStringLiteral(" file completato con successo!"),
                  tqSistema::vbInformation, titolo);
}
