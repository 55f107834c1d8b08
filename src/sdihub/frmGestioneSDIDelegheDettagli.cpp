/*
 * Lets the user look through the delegation flows and turns one client number into a printed list,
 * a DatiCF file, or both. The side-menu command takes the number from the selected flow and goes
 * straight to CreaElenchiDelega. The print card instead has SchedaVisualizza copy the selected
 * flow's number into its field, and Stampa then works from whatever that field and the name label
 * hold. Stampa ends in CreaElenchiDelega too when a Velmorasti list goes straight into the lists
 * folder. The register and the folder setting are read again at each of these steps, not kept in
 * the window.
 */
#include "sdihub/frmGestioneSDIDelegheDettagli.h"

#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/ArchivioDeleghe.h"
#include "sdihub/ElenchiDeleghe.h"
#include "sdihub/HubSdi.h"
#include "sdihub/frmImpostazioniHubSdi.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tg = tqGestioneTabelle;

namespace {

// Indexes into aDati. NumeroDati stands last so that it equals the count, here 2, which the
// constructor and InizializzaForm both hand on; a new entry goes before it.
enum : quint8 { DatoNumero = 0, DatoCompleta, NumeroDati };

// The controllo names repeat the object names given to the widgets in the constructor, so the two
// must be changed together.
const DefinizioneDato Definizioni[] = {
    {.n = DatoNumero,
     .controllo = "txtNumReg",
     .etichetta = "Numero Registrazione",
     .lunghezza = 18,
     .obbligatorio = true,
     .maiuscolo = true,
     .controllaAllUscita = true},
    {.n = DatoCompleta, .controllo = "chkCompleta"},
};

// Compared with == against the flow's and the list's program, so the match is exact, capitals
// included.
const QString Velmorasti = QStringLiteral("Velmorasti");

} // namespace

frmGestioneSDIDelegheDettagli::frmGestioneSDIDelegheDettagli(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGestioneSDIDelegheDettagli"),
                      .didascalia = QStringLiteral("Dettagli Deleghe"),
                      .larghezza = 10800,
                      .altezza = 7200,
                      .numeroDati = NumeroDati},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    g0->addWidget(Etichetta(corInput0, 10, QStringLiteral("Le deleghe si modificano nella finestra Deleghe.")), 0, 0);
    g0->setRowStretch(1, 1);

    // The numbers passed to Etichetta are the ones by which etcLabel is read later: 1 is the name
    // beside the number, 2 the PDF folder and 4 the copying instructions. Renumbering a label here
    // means changing InizializzaInput and Stampa as well.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    auto *gp = new QGridLayout(corStampa0);
    txtNumReg = new QLineEdit(corStampa0);
    txtNumReg->setObjectName(QStringLiteral("txtNumReg"));
    chkCompleta = new QCheckBox(QStringLiteral("Crea direttamente i seguenti file:"), corStampa0);
    chkCompleta->setObjectName(QStringLiteral("chkCompleta"));
    gp->addWidget(Etichetta(corStampa0, 0, QStringLiteral("Numero Registrazione")), 0, 0);
    gp->addWidget(txtNumReg, 0, 1);
    gp->addWidget(Etichetta(corStampa0, 1), 0, 2, 1, 2);
    gp->addWidget(chkCompleta, 1, 0, 1, 4);
    gp->addWidget(Etichetta(corStampa0, 2, QStringLiteral("PDF in ")), 2, 0, 1, 4);
    etcXml = Etichetta(corStampa0, 3, QStringLiteral("solo Velmorasti: XML in "));
    gp->addWidget(etcXml, 3, 0, 1, 4);
    auto *istruzioni = Etichetta(corStampa0, 4);
    istruzioni->setWordWrap(true);
    gp->addWidget(istruzioni, 4, 0, 1, 4);
    gp->setColumnStretch(3, 1);
    gp->setRowStretch(5, 1);

    CreaFrame();
}

frmGestioneSDIDelegheDettagli::~frmGestioneSDIDelegheDettagli() = default;

void frmGestioneSDIDelegheDettagli::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    nInput = NumeroDati;
    cDatabase = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("GestioneSDI");
}

void frmGestioneSDIDelegheDettagli::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    // Runs when the list is asked for, not now; without a main window it does nothing. The list
    // receives both the field and the name label beside it.
    aDati[DatoNumero].LegaElencoF4([this](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoNumeriRegistrazioneF4(txtNumReg, etcLabel[1]);
    });
    // The number is looked up on the hub's connection, with the same label and the column
    // NominativoInvio. Stampa later reads the client's name from that label.
    aDati[DatoNumero].Direttiva(DirettiveCampo::VerificaCodice(mDittaInLinea::ConnessioneHub,
                                                               ArchivioDeleghe::QueryNumeroRegistrazione, etcLabel[1],
                                                               QStringLiteral("NominativoInvio")));
    // The folders, named on the card.
    const QString cartella = HubSdi::ElenchiDaInviare();
    // The folder is appended to the text set in the constructor, so running this twice on one
    // window would show it twice. The labels keep the folder read here, while Stampa and
    // CreaElenchiDelega ask HubSdi for it again.
    etcLabel[2]->setText(etcLabel[2]->text() + cartella);
    etcXml->setText(etcXml->text() + cartella);
    etcLabel[4]->setText(QStringLiteral("1) I file vanno copiati via FTP da ") + cartella + QStringLiteral(" a ") +
                         HubSdi::IndirizzoServerWeb() + QStringLiteral("/mdb-database/DatiVersoClienti/DatiServizio") +
                         QStringLiteral("\r\n2) I file vanno spostati da ") + cartella + QStringLiteral(" a ") +
                         HubSdi::ElenchiStorico());
}

// Handles two form commands, compared without regard to case. For anything else it returns with
// AnnullaComando untouched.
void frmGestioneSDIDelegheDettagli::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo == tqFrame::Comando::Form &&
        cComando.compare(QLatin1String("ImpostazioniHub"), Qt::CaseInsensitive) == 0) {
        AnnullaComando = true;
        frmImpostazioniHubSdi::Mostra(this);
        return;
    }
    if (nTipo != tqFrame::Comando::Form || cComando.compare(QLatin1String("ElencoXml"), Qt::CaseInsensitive) != 0)
        return;
    // Set before the outcome is known, so a refused or cancelled list still counts as handled
    // here. When no flow is found, the empty program passed on makes CreaElenchiDelega answer that
    // the list is not available.
    AnnullaComando = true;
    // The number of the flow selected in the list.
    const std::optional<FlussoDelega> f = ArchivioDeleghe().LeggiFlusso(Frame()->IDRecord());
    (void)CreaElenchiDelega(f ? f->pathCartella : QString(), f ? f->siglaProgramma : QString());
}

// Prepares print card 0 from the selected flow, whose client number is held in pathCartella. If
// that flow can't be read, the number field is left as it was and the XML label stays enabled.
void frmGestioneSDIDelegheDettagli::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    if (nTipo != tqFrame::Vista::SchedaStampa || nScheda != 0)
        return;
    chkCompleta->setChecked(false);
    etcXml->setEnabled(true);
    if (const std::optional<FlussoDelega> f = ArchivioDeleghe().LeggiFlusso(Frame()->IDRecord())) {
        aDati[DatoNumero].Valore(f->pathCartella);
        // Validating right after setting the value runs the field's checks as if it had been
        // typed. The cancel result is not used.
        bool cancel = false;
        Frame()->DatiValidate(cancel, DatoNumero);
        // Follows the selected flow only: a number typed afterwards doesn't change it. Stampa
        // decides by the program of the list it has read, not by this label.
        etcXml->setEnabled(f->siglaProgramma == Velmorasti);
    }
}

// Checks run from the cheapest refusal on: no rows, then no folder when the files are wanted
// there. Only after both is the list printed.
void frmGestioneSDIDelegheDettagli::Stampa(quint8 nScheda)
{
    if (nScheda != 0)
        return;
    const QString numero = txtNumReg->text();
    ArchivioDeleghe archivio;
    const ElenchiDeleghe::Elenco elenco =
        ElenchiDeleghe::LeggiElenco(archivio, numero, etcLabel[1]->text(), Orologio::Oggi());
    if (elenco.righe.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessuna delega presente!"), tqSistema::vbCritical, windowTitle());
        return;
    }
    const bool completa = chkCompleta->isChecked();
    if (completa && HubSdi::ElenchiDaInviare().isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Cartella degli elenchi deleghe non impostata."), tqSistema::vbExclamation,
                             windowTitle());
        return;
    }
    // Folder and number are joined with nothing between them, so the folder must already end in a
    // separator. The path has no extension: number 123 gives a path ending in 123, and the message
    // below adds .pdf.
    const QString percorso = (completa ? HubSdi::ElenchiDaInviare() : tqVersioni::CartellaTemp()) + numero;
    const bool stampato = ElenchiDeleghe::StampaElencoDelega(this, elenco, percorso, completa, Orologio::Oggi());
    // A list made in the temp folder, or one not printed, ends here without a message from this
    // window.
    if (!completa || !stampato)
        return;
    // Written straight into the lists folder: said; a Velmorasti client gets its DatiCF file too.
    if (elenco.programma == Velmorasti)
        (void)CreaElenchiDelega(numero, elenco.programma);
    else
        tqSistema::Messaggio(QStringLiteral("File ") + percorso + QStringLiteral(".pdf creato con successo!"),
                             tqSistema::vbInformation, windowTitle());
}

// Goes through its refusals in order (program, flows, folder, existing file) and writes only when
// all are passed. Each is told to the user except an empty set of flows and a declined overwrite,
// which just return false.
bool frmGestioneSDIDelegheDettagli::CreaElenchiDelega(const QString &numero, const QString &programma)
{
    if (programma != Velmorasti) {
        tqSistema::Messaggio(QStringLiteral("Elenco non disponibile per i programmi Norvel e Quintar!"),
                             tqSistema::vbInformation, windowTitle());
        return false;
    }
    const QList<FlussoConDelega> flussi = ArchivioDeleghe().FlussiNumero(numero, QDate());
    if (flussi.isEmpty())
        return false;
    const QString cartella = HubSdi::ElenchiDaInviare();
    if (cartella.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Cartella degli elenchi deleghe non impostata."), tqSistema::vbExclamation,
                             windowTitle());
        return false;
    }
    const QString xml = cartella + numero + QStringLiteral(".xml");
    // The question is asked only when the file exists. No is the default button, and any answer
    // but yes leaves the old file alone.
    if (QFileInfo::exists(xml) &&
        tqSistema::Messaggio(QStringLiteral("File ") + xml + QStringLiteral(" già esistente! Vuoi sovrascrivere?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return false;
    if (!ElenchiDeleghe::ScriviDatiCF(xml, ElenchiDeleghe::TestoDatiCF(flussi, Orologio::Oggi()))) {
        tqSistema::Messaggio(QStringLiteral("Impossibile scrivere il file ") + xml, tqSistema::vbExclamation,
                             windowTitle());
        return false;
    }
    // The PDF isn't written here. It is named in the message when a file of that name is in the
    // folder, as after Stampa has just made it.
    const QString pdf = cartella + numero + QStringLiteral(".pdf");
    tqSistema::Messaggio(QFileInfo::exists(pdf)
                             ? QStringLiteral("File ") + xml + QStringLiteral(" e ") + pdf +
                                   QStringLiteral(" creati con successo!")
                             : QStringLiteral("File ") + xml + QStringLiteral(" creato con successo!"),
                         tqSistema::vbInformation, windowTitle());
    return true;
}
