/*
 * Lists the journal's e-invoice files and lets the user filter them by direction, open a detail
 * page, print a period or view a single file. The direction travels through session values: a menu
 * command stores it, rereads the list and stores the heading, which SchedaVisualizza restores when
 * the list is shown. The detail page and the viewer both start from a row ID, fetch the row
 * through Archivio() and find its folder with Cartella. The printed list takes its filter from the
 * card's widgets, whose date order StampaValidate checks.
 */
#include "sdi/frmFEElencoFattureElettroniche.h"

#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/tqVisteXML.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "sdi/NotificheSdi.h"
#include "sdi/ServiziSdi.h"
#include "sdi/StampaElencoFattureFE.h"
#include "sdi/TestiRegistroFE.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tg = tqGestioneTabelle;
using PagineElencoFattureFE::RigaDiario;

namespace {

const QString Didascalia = QStringLiteral("Elenco Fatture Elettroniche Emesse/Ricevute");
const QString TitoloFE = QStringLiteral("Fattura Elettronica");
const QString Acapo = QStringLiteral("\r\n");

// The session values of the list: the direction bound by the page's query
// (0 all, 1 issued, 2 received) and the heading over the list.
const QString ChiaveFlusso = QStringLiteral("FETipoFlusso");
// Kept in the session as well as on the frame, so that SchedaVisualizza can put the heading back
// when the list view is shown again.
const QString ChiaveIntestazione = QStringLiteral("FETipoFlussoIntestazione");
const QString ChiaveHtmlDettagli = QStringLiteral("HtmlDettagli");

// The side menu's commands, their direction and heading.
struct ComandoFlusso
{
    const char *comando;
    int flusso;
    const char *intestazione;
};
// Names are compared exactly, case included. For example "Emesse" stores direction 1 and the
// heading "Solo Fatture Emesse", while "emesse" matches no entry and is left to the frame.
constexpr ComandoFlusso ComandiFlusso[] = {
    {.comando = "Tutte", .flusso = 0, .intestazione = "Tutte le Fatture"},
    {.comando = "Emesse", .flusso = 1, .intestazione = "Solo Fatture Emesse"},
    {.comando = "Ricevute", .flusso = 2, .intestazione = "Solo Fatture Ricevute"},
};

// The first date of the printed list's period.
const QDate PrimaData(2019, 1, 1);

constexpr int Larghezza = 12000;
constexpr int Altezza = 7800;

// Ties each data index to a widget through its object name, so every .controllo here must equal
// the name set in the constructor. Both dates are mandatory; the tax code is not, so a print can
// go ahead without it.
const DefinizioneDato Definizioni[] = {
    {.n = frmFEElencoFattureElettroniche::DatoEmesse, .controllo = "chkEmesse"},
    {.n = frmFEElencoFattureElettroniche::DatoRicevute, .controllo = "chkRicevute"},
    {.n = frmFEElencoFattureElettroniche::DatoDataInizio,
     .controllo = "txtDataInizio",
     .etichetta = "Data Inizio",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = frmFEElencoFattureElettroniche::DatoDataFine,
     .controllo = "txtDataFine",
     .etichetta = "Data Fine",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = frmFEElencoFattureElettroniche::DatoCF,
     .controllo = "txtCF",
     .etichetta = "Codice Fiscale o Partita Iva",
     .tipoInput = cDato::InputCodiceFiscale},
};

QString Descrizione(const std::exception &e)
{
    return CauseErrori::Eccezione(e);
}

// A card text in MS Sans Serif 12 bold, as the card's texts are.
QLabel *Testo(QWidget *scheda, const QString &testo, Qt::Alignment allineamento = Qt::AlignLeft)
{
    auto *l = new QLabel(testo, scheda);
    // Starts from the label's own font, so family and size stay as inherited and only the weight
    // changes.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // Callers pass just the horizontal part; vertical centring is added for every label.
    l->setAlignment(allineamento | Qt::AlignVCenter);
    return l;
}

// The object name is what the .controllo entries of Definizioni refer to, so renaming a box means
// changing both places.
QLineEdit *Casella(QWidget *scheda, const char *nome)
{
    auto *t = new QLineEdit(scheda);
    t->setObjectName(QString::fromLatin1(nome));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

} // namespace

frmFEElencoFattureElettroniche::frmFEElencoFattureElettroniche(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmFEElencoFattureElettroniche"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Input card 0: the detail page.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *v0 = new QVBoxLayout(corInput0);
    www = new QTextBrowser(corInput0);
    www->setObjectName(QStringLiteral("www"));
    // A click on a link must not make the browser leave the generated page.
    www->setOpenLinks(false);
    v0->addWidget(www);

    // Print card 0: the printed list of a period.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    // Without this the group box would not paint its Window colour, and the white set below would
    // not show.
    corStampa0->setAutoFillBackground(true);
    QPalette bianco = corStampa0->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    corStampa0->setPalette(bianco);
    auto *g = new QGridLayout(corStampa0);
    chkEmesse = new QCheckBox(QStringLiteral("Fatture Emesse"), corStampa0);
    chkEmesse->setObjectName(QStringLiteral("chkEmesse"));
    chkRicevute = new QCheckBox(QStringLiteral("Fatture Ricevute"), corStampa0);
    chkRicevute->setObjectName(QStringLiteral("chkRicevute"));
    txtDataInizio = Casella(corStampa0, "txtDataInizio");
    txtDataFine = Casella(corStampa0, "txtDataFine");
    txtCF = Casella(corStampa0, "txtCF");
    auto *linea = new QFrame(corStampa0);
    linea->setFrameShape(QFrame::HLine);
    g->addWidget(Testo(corStampa0, QStringLiteral("Selezionare il Flusso Fatture")), 0, 0, 1, 4);
    g->addWidget(chkEmesse, 1, 1);
    g->addWidget(chkRicevute, 1, 2);
    g->addWidget(Testo(corStampa0, QStringLiteral("Filtro Fatture con data documento compresa tra")), 2, 0, 1, 4);
    g->addWidget(txtDataInizio, 3, 0);
    g->addWidget(Testo(corStampa0, QStringLiteral("e"), Qt::AlignCenter), 3, 1);
    g->addWidget(txtDataFine, 3, 2);
    g->addWidget(linea, 4, 0, 1, 4);
    g->addWidget(Testo(corStampa0,
                       QStringLiteral(" Opzione per Singolo Cessionario/Committente o Cedente/Prestatore  "),
                       Qt::AlignCenter),
                 5, 0, 1, 4);
    g->addWidget(Testo(corStampa0, QStringLiteral("Indicare il Codice Fiscale o la Partita Iva da filtrare")), 6, 0, 1,
                 4);
    g->addWidget(txtCF, 7, 0, 1, 2);
    // Column 3 and row 8 hold no field of their own; they take the spare space, so the fields stay
    // together at the top left.
    g->setColumnStretch(3, 1);
    g->setRowStretch(8, 1);

    // The two boxes choose one of two flows: after any click exactly one is ticked.
    connect(chkEmesse, &QCheckBox::toggled, this, [this](bool v) { chkRicevute->setChecked(!v); });
    // setChecked emits toggled only when the state really changes, which ends the mutual calls.
    // Unticking chkEmesse ticks chkRicevute, whose signal then asks for chkEmesse to be unticked;
    // it already is, so nothing more fires.
    connect(chkRicevute, &QCheckBox::toggled, this, [this](bool v) { chkEmesse->setChecked(!v); });

    // Load: the received e-invoices folder, the list of every row, the journal cleaned.
    const QString cartella = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("FattureFE/");
    // Registers the folder in the slot that Cartella and StampaElenco read later. File names are
    // appended to it directly, so the closing slash is needed.
    tg::Percorso(tg::PercorsoFattureFE, cartella);
    QDir().mkpath(cartella);
    mDittaInLinea::ValoreSessione(ChiaveFlusso, 0);
    mDittaInLinea::ValoreSessione(ChiaveIntestazione, QStringLiteral("Tutte le Fatture"));
    mDittaInLinea::ValoreSessione(ChiaveHtmlDettagli, QString());
    (void)Protetto(this, [this] { (void)Archivio().EliminaDoppi(); });

    // Comes last because the frame's events use what is prepared above: the named widgets, the
    // folder slot and the session values. The duplicates are also gone before the list is built.
    CreaFrame();
}

frmFEElencoFattureElettroniche::~frmFEElencoFattureElettroniche() = default;

// Builds a new archive object for each call on the shared company connection, so the window keeps
// no archive state between calls.
ArchivioElencoFattureFE frmFEElencoFattureElettroniche::Archivio() const
{
    return ArchivioElencoFattureFE(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// The name is fixed, so each detail page replaces the one before it.
QString frmFEElencoFattureElettroniche::FilePagina()
{
    return tqVersioni::CartellaTemp() + QStringLiteral("FileFEElencoFattureElettroniche.htm");
}

QString frmFEElencoFattureElettroniche::Cartella(const RigaDiario &r)
{
    return tg::Percorso(r.Emessa() ? tg::PercorsoFatturePA : tg::PercorsoFattureFE);
}

// ---- Frame events ------------------------------------------------------------------

void frmFEElencoFattureElettroniche::InizializzaInput(DatiScheda &aDati)
{
    // The table gives the fixed properties; the lower limit of both dates is added afterwards
    // because it is text computed from PrimaData.
    ApplicaDefinizioni(aDati, this, Definizioni);
    aDati[DatoDataInizio].ValoreMinimo(DateItaliane::FormatoData(PrimaData));
    aDati[DatoDataFine].ValoreMinimo(DateItaliane::FormatoData(PrimaData));
}

void frmFEElencoFattureElettroniche::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    // Other kinds of command pass through untouched, with AnnullaComando left as the caller set
    // it.
    if (nTipo != tqFrame::Comando::Form)
        return;
    for (const ComandoFlusso &c : ComandiFlusso) {
        if (cComando != QLatin1String(c.comando))
            continue;
        // The frame knows no command of that name: the window does it all.
        AnnullaComando = true;
        // Must be stored before RileggeDatabase, because the page's query binds this value; in the
        // other order the list would be reread with the previous direction.
        mDittaInLinea::ValoreSessione(ChiaveFlusso, c.flusso);
        QApplication::processEvents();
        Frame()->RileggeDatabase();
        QApplication::processEvents();
        const QString intestazione = QString::fromUtf8(c.intestazione);
        mDittaInLinea::ValoreSessione(ChiaveIntestazione, intestazione);
        Frame()->Intestazione(intestazione);
        return;
    }
}

void frmFEElencoFattureElettroniche::SchedaCarica(DatiScheda &, qint32 &IDRecord, QString &, quint8 &)
{
    // When the row no longer exists, html stays empty and the browser is blanked instead of
    // keeping the page of the row shown before.
    const std::optional<RigaDiario> r = Archivio().Riga(IDRecord);
    QString html;
    if (r) {
        const QString cartella = Cartella(*r);
        const QString percorso = cartella + r->nomeFileXml;
        // A name that is no plain name of its folder counts as a missing file.
        QString testo;
        if (StampaElencoFattureFE::EsisteFileElenco(cartella, r->nomeFileXml)) {
            try {
                testo = LetturaDocumento::LeggiDocumentoXml(percorso, true);
            } catch (const std::exception &) {
                // An unreadable file shows as a missing one: the header row only.
            }
        }
        // testo is empty when the file is missing or could not be read; the page is then built
        // from the journal row alone.
        html = PagineElencoFattureFE::PaginaDettaglio(*r, percorso, testo);
    }
    MostraPagina(html);
    mDittaInLinea::ValoreSessione(ChiaveHtmlDettagli, QString());
}

void frmFEElencoFattureElettroniche::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing of the journal is changed here.
    lModificata = false;
}

void frmFEElencoFattureElettroniche::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    if (nTipo == tqFrame::Vista::Elenco) {
        Frame()->Intestazione(mDittaInLinea::EsisteValoreSessione(ChiaveIntestazione)
                                  ? mDittaInLinea::ValoriSessione(ChiaveIntestazione).toString()
                                  : QString());
    } else if (nTipo == tqFrame::Vista::SchedaStampa && nScheda == 0) {
        // Each display of the card starts again from issued invoices, 1 January 2019 to today,
        // replacing earlier entries. Setting just DatoEmesse is enough, since the linked boxes
        // untick chkRicevute when chkEmesse becomes ticked.
        aDati[DatoEmesse].Valore(true);
        aDati[DatoDataInizio].Valore(DateItaliane::FormatoData(PrimaData));
        aDati[DatoDataFine].Valore(DateItaliane::FormatoData(Orologio::Oggi()));
    }
}

void frmFEElencoFattureElettroniche::StampaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    // The order of the dates is checked only when the whole card is validated, not field by field,
    // so the user can change one date before the other. The other print cards have no dates.
    if (nControllo != tqFrame::TuttaLaScheda || Frame()->SchedaStampa() != 0)
        return;
    const QDate inizio = DateItaliane::LeggiData(aDati[DatoDataInizio].Valore().toString());
    const QDate fine = DateItaliane::LeggiData(aDati[DatoDataFine].Valore().toString());
    // Equal dates pass and give a one-day period; 2 March to 1 March is refused. A date that
    // cannot be read is not compared here.
    if (inizio.isValid() && fine.isValid() && inizio > fine) {
        tqSistema::Messaggio(QStringLiteral("La Data Inizio non può essere maggiore della Data Fine."),
                             tqSistema::vbCritical, windowTitle());
        Annulla = true;
        txtDataInizio->setFocus(Qt::OtherFocusReason);
    }
}

void frmFEElencoFattureElettroniche::Stampa(quint8 nScheda)
{
    // Card 1 uses the stylesheet of the file's version and card 2 the AssoSoftware one; any other
    // number does nothing.
    if (nScheda == 0)
        StampaElenco();
    else if (nScheda == 1 || nScheda == 2)
        VisualizzaFile(nScheda == 2);
}

// ---- Detail page, printed list, file viewer --------------------------------------------

void frmFEElencoFattureElettroniche::MostraPagina(const QString &cHtml)
{
    // The page is written as a file of the temporary folder, then shown from it.
    const QString file = FilePagina();
    // Removing the old page first means that, if the new one cannot be written, the read below
    // fails and falls back to the text in memory instead of showing the previous row.
    QFile::remove(file);
    const QByteArray pagina = PagineElencoFattureFE::PaginaWindows1252(cHtml);
    // QSaveFile puts the file in place only at commit, so a failed write leaves no half page to be
    // read back.
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(pagina);
        (void)f.commit();
    }
    QFile letto(file);
    // Both branches decode the same Windows-1252 bytes, so the page looks the same whether it
    // comes from the file or from memory.
    www->setHtml(letto.open(QIODevice::ReadOnly) ? Codifiche::daWindows1252(letto.readAll())
                                                 : Codifiche::daWindows1252(pagina));
}

void frmFEElencoFattureElettroniche::StampaElenco()
{
    // Stampa receives just the card number, so the filter is read from the widgets. The boxes
    // exclude each other, so chkEmesse alone gives the direction: unticked means received.
    ArchivioElencoFattureFE::Filtro filtro;
    filtro.emesse = chkEmesse->isChecked();
    filtro.dal = DateItaliane::LeggiData(txtDataInizio->text());
    filtro.al = DateItaliane::LeggiData(txtDataFine->text());
    filtro.controparte = txtCF->text().trimmed();
    const std::vector<RigaDiario> righe = Archivio().RigheStampa(filtro);
    if (righe.empty()) {
        tqSistema::Messaggio(QStringLiteral("Nessuna fattura da stampare"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    StampaElencoFattureFE::Elenco e;
    e.emesse = filtro.emesse;
    e.dal = filtro.dal;
    e.al = filtro.al;
    // A print has a single direction, so one folder serves the whole list, chosen between the same
    // two slots that Cartella uses for a row.
    e.cartella = tg::Percorso(filtro.emesse ? tg::PercorsoFatturePA : tg::PercorsoFattureFE);
    // Handed over as a function so that the printing code can ask about a file by name without
    // knowing the company connection.
    e.nonScartata = [](const QString &cNomeFile) {
        return mFatturaElettronica::NonScartata(mDittaInLinea::ConnessioneAzienda, cNomeFile);
    };
    (void)StampaElencoFattureFE::StampaElencoFattureElettroniche(this, windowTitle(), e, righe);
}

void frmFEElencoFattureElettroniche::VisualizzaFile(bool lAssoSoftware)
{
    // An ID below 1 means there is no current row, so the command ends without a message.
    const qint32 id = Frame()->IDRecord();
    if (id < 1)
        return;
    // Declared outside the try block because it is shown after it; each failure returns first, so
    // only a completed text reaches MostraDocumento.
    QString cTesto;
    try {
        const std::optional<RigaDiario> r = Archivio().Riga(id);
        if (!r)
            return;
        const QString cartella = Cartella(*r);
        if (!StampaElencoFattureFE::EsisteFileElenco(cartella, r->nomeFileXml)) {
            tqSistema::Messaggio(QStringLiteral("File non trovato in ") + Acapo + cartella, tqSistema::vbInformation,
                                 TitoloFE);
            return;
        }
        const QString testo = LetturaDocumento::LeggiDocumentoXml(cartella + r->nomeFileXml, false);
        // The stylesheet is chosen from the document's own text and from the card's flag, then
        // inserted into the text in memory; the file in the folder is not rewritten here.
        cTesto = tqVisteXML::InserisciFoglioStile(testo, tqVisteXML::FoglioStileFattura(testo, lAssoSoftware));
        cTesto = RegistroFE::ScriviCopiaStampa(cTesto);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QStringLiteral("Errore nella lettura del file!") + Acapo + QStringLiteral("(") +
                                 Descrizione(e) + QStringLiteral(")"),
                             tqSistema::vbInformation, TitoloFE);
        return;
    }
    ServiziSdi::MostraDocumento(cTesto);
}
