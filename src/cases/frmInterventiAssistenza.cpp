#include "cases/frmInterventiAssistenza.h"

#include "cases/SelezionePratica.h"
#include "cases/StampaPratica.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/Twip.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/ArchivioAllegati.h"
#include "customers/CampiClienti.h"
#include "customers/GriglieRubrica.h"
#include "customers/ValidazioneRubrica.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "services/CampiPrestazioni.h"
#include "services/mSiglaIva.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace tg = tqGestioneTabelle;
namespace cp = ControlliPratiche;

namespace {

const QString Didascalia = QStringLiteral("Pratiche Clienti");
const QString ChiaveDettagli = QStringLiteral("HtmlDettagli");

// The window's size in twips.
constexpr int Larghezza = 11400;
constexpr int Altezza = 7800;
// Room under a grid for the frame's button strip, in twips.
constexpr int SpazioPulsanti = 600;

enum : quint8 {
    DatoCliente = 0,
    DatoOggetto,
    DatoAnnotazioni,
    DatoPriorita,
    DatoDataChiusura,
    DatoDataIntervento,
    DatoDa,
    DatoA,
    DatoLavoro,
    DatoTecnico,
    DatoImporto,
    DatoSiglaIva,
    DatoDaAddebitare,
    DatoNomeFile,
    DatoNote,
    DatoApri,
    NumeroDati
};

const DefinizioneDato Definizioni[] = {
    {.n = DatoCliente,
     .controllo = "txtCliente",
     .etichetta = "Cliente",
     .lunghezza = 16,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoOggetto, .controllo = "txtOggetto", .etichetta = "Oggetto", .obbligatorio = true},
    {.n = DatoAnnotazioni, .controllo = "txtAnnotazioni", .etichetta = "Annotazioni di servizio"},
    {.n = DatoPriorita, .controllo = "cmbPriorita", .etichetta = "Priorità"},
    {.n = DatoDataChiusura,
     .controllo = "txtDataChiusura",
     .etichetta = "Data chiusura pratica",
     .tipoInput = cDato::InputData},
    {.n = DatoDataIntervento,
     .controllo = "txtDataIntervento",
     .etichetta = "Data intervento",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = DatoDa,
     .controllo = "txtDa",
     .etichetta = "Ora inizio intervento",
     .lunghezza = 5,
     .controllaAllUscita = true},
    {.n = DatoA, .controllo = "txtA", .etichetta = "Ora fine intervento", .lunghezza = 5, .controllaAllUscita = true},
    {.n = DatoLavoro, .controllo = "txtLavoro", .etichetta = "Attività eseguita"},
    {.n = DatoTecnico, .controllo = "txtTecnico", .etichetta = "Tecnico", .lunghezza = 10},
    {.n = DatoImporto,
     .controllo = "txtImportoAttivita",
     .etichetta = "Importo da addebitare al cliente",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 9,
     .decimali = 2,
     .controllaAllUscita = true},
    {.n = DatoSiglaIva,
     .controllo = "txtSiglaIva",
     .etichetta = "Sigla Iva",
     .lunghezza = 5,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true},
    {.n = DatoDaAddebitare, .controllo = "chkDaAddebitare", .etichetta = "Flag di importo da addebitare"},
    {.n = DatoNomeFile, .controllo = "txtNomeFile", .etichetta = "Nome del file", .lunghezza = 200},
    {.n = DatoNote, .controllo = "txtNote", .etichetta = "Note"},
    {.n = DatoApri, .controllo = "chkApri", .etichetta = "Apri file alla conferma"},
};

// The activities grid's columns, in order.
struct ColonnaAttivita
{
    const char *chiave;
    const char *intestazione; // nullptr: hidden
    int larghezza;
    int formato; // of the cells and of the heading
};
const ColonnaAttivita ColonneAttivita[] = {
    {"DataIntervento", "Data", 60, GrigliaRighe::Centrato},
    {"LavoroEseguito", "Attività svolta", 300, GrigliaRighe::Sinistra | GrigliaRighe::ACapo},
    {"Tecnico", "Responsabile", 150, GrigliaRighe::Sinistra},
    {"Id", nullptr, 0, GrigliaRighe::Destra},
    {"OraInizioIntervento", nullptr, 0, GrigliaRighe::Sinistra},
    {"OraFineIntervento", nullptr, 0, GrigliaRighe::Sinistra},
    {"ImportoFatturazione", "Importo", 80, GrigliaRighe::Destra},
    {"SiglaIva", "Iva", 30, GrigliaRighe::Centrato},
    {"DaAddebitare", nullptr, 0, GrigliaRighe::Sinistra},
    {"IDImportoDaFatturare", nullptr, 0, GrigliaRighe::Destra},
    {"Stato", "Stato", 100, GrigliaRighe::Centrato},
    {"IDFatturaEmessa", nullptr, 0, GrigliaRighe::Destra},
};
enum ColonnaA : int {
    ColData = 1,
    ColLavoro,
    ColTecnico,
    ColId,
    ColInizio,
    ColFine,
    ColImporto,
    ColSigla,
    ColDaAddebitare,
    ColIdImporto,
    ColStato,
    ColIdFattura
};
// The attachments grid's columns.
const ColonnaAttivita ColonneAllegati[] = {
    {"NomeFile", "Nome del file", 200, GrigliaRighe::Sinistra | GrigliaRighe::ACapo},
    {"Note", "Note", 200, GrigliaRighe::Sinistra | GrigliaRighe::ACapo},
    {"IDAllegato", nullptr, 0, GrigliaRighe::Destra},
    {"EstensioneFile", nullptr, 0, GrigliaRighe::Sinistra},
    {"NomeFileImportato", nullptr, 0, GrigliaRighe::Sinistra},
};

template <size_t N> void creaColonne(GrigliaRighe &g, const ColonnaAttivita (&colonne)[N])
{
    for (const ColonnaAttivita &c : colonne)
        g.AggiungiColonna(QString::fromLatin1(c.chiave), c.intestazione ? QString::fromUtf8(c.intestazione) : QString(),
                          c.larghezza, c.intestazione != nullptr, 0, c.formato & 3);
}

QString testoImporto(Currency importo)
{
    return importo.formatta(QStringLiteral("#,##0.00")) + QLatin1Char(' ');
}

QLabel *didascalia(QWidget *scheda, const char *testo)
{
    return FinestraRecord::NuovaEtichetta(scheda, -1, QString::fromUtf8(testo));
}

} // namespace

frmInterventiAssistenza::frmInterventiAssistenza(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmInterventiAssistenza"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Input card 0: the case.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    g0->addWidget(Etichetta(corInput0, 0, QStringLiteral("Pratica")), 0, 0);
    auto *testata = new QHBoxLayout;
    testata->addWidget(Etichetta(corInput0, 18));
    testata->addWidget(Etichetta(corInput0, 1, QStringLiteral("del")));
    testata->addWidget(Etichetta(corInput0, 19));
    testata->addStretch(1);
    g0->addLayout(testata, 0, 1, 1, 3);

    txtCliente = new QLineEdit(corInput0);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    g0->addWidget(didascalia(corInput0, "Cliente"), 1, 0);
    g0->addWidget(txtCliente, 1, 1);
    g0->addWidget(Etichetta(corInput0, 20), 1, 2, 1, 2);

    txtOggetto = new QPlainTextEdit(corInput0);
    txtOggetto->setObjectName(QStringLiteral("txtOggetto"));
    txtOggetto->setTabChangesFocus(true);
    g0->addWidget(didascalia(corInput0, "Oggetto"), 2, 0, Qt::AlignTop);
    g0->addWidget(txtOggetto, 2, 1, 1, 3);

    txtAnnotazioni = new QPlainTextEdit(corInput0);
    txtAnnotazioni->setObjectName(QStringLiteral("txtAnnotazioni"));
    txtAnnotazioni->setTabChangesFocus(true);
    g0->addWidget(didascalia(corInput0, "Annotazioni di servizio"), 3, 0, Qt::AlignTop);
    g0->addWidget(txtAnnotazioni, 3, 1, 1, 3);

    cmbPriorita = new QComboBox(corInput0);
    cmbPriorita->setObjectName(QStringLiteral("cmbPriorita"));
    cmbPriorita->addItems(cp::TestiPriorita());
    g0->addWidget(didascalia(corInput0, "Priorità"), 4, 0);
    g0->addWidget(cmbPriorita, 4, 1);
    g0->addWidget(Etichetta(corInput0, 22, QStringLiteral("Nr. Telefono")), 4, 2, Qt::AlignRight);
    g0->addWidget(Etichetta(corInput0, 23), 4, 3);

    txtDataChiusura = new QLineEdit(corInput0);
    txtDataChiusura->setObjectName(QStringLiteral("txtDataChiusura"));
    g0->addWidget(didascalia(corInput0, "Data chiusura pratica"), 5, 0);
    g0->addWidget(txtDataChiusura, 5, 1);

    const char *captions[4] = {" Importi pro-memoria (non saranno addebitati)",
                               "Importi pronti per l'addebito (a chiusura pratica)", "Importi già addebitati",
                               "Importi già fatturati"};
    const char *nomiTotali[4] = {"TotaleProMemoria", "TotaleProntoAddebito", "TotaleAddebitato", "TotaleFatturato"};
    for (int i = 0; i < 4; ++i) {
        m_totali[i] = new QLabel(corInput0);
        m_totali[i]->setObjectName(QString::fromLatin1(nomiTotali[i]));
        m_totali[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g0->addWidget(m_totali[i], 6 + i, 1);
        g0->addWidget(didascalia(corInput0, captions[i]), 6 + i, 2, 1, 2);
    }
    etcInterventi = new QPushButton(QStringLiteral("Scheda delle Attività"), corInput0);
    etcInterventi->setObjectName(QStringLiteral("etcInterventi"));
    etcInterventi->setFlat(true);
    etcInterventi->setCursor(Qt::PointingHandCursor);
    g0->addWidget(etcInterventi, 10, 1);
    g0->setColumnStretch(3, 1);
    g0->setRowStretch(2, 1);
    g0->setRowStretch(3, 1);
    connect(etcInterventi, &QPushButton::clicked, this, &frmInterventiAssistenza::etcInterventi_Click);

    // Input card 1: the activities, with the inner card over the grid.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new GrigliaRighe(corInput1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    creaColonne(*grdInput1, ColonneAttivita);
    grdInput1->viewport()->installEventFilter(this);
    corScheda1 = new QFrame(corInput1);
    corScheda1->setObjectName(QStringLiteral("corScheda1"));
    static_cast<QFrame *>(corScheda1)->setFrameShape(QFrame::StyledPanel);
    corScheda1->setAutoFillBackground(true);
    corScheda1->hide();
    auto *gs = new QGridLayout(corScheda1);
    lblNrAttivita = didascalia(corScheda1, "Nr. Attività");
    lblNrAttivita->setObjectName(QStringLiteral("lblNrAttivita"));
    lblIdAttivita = new QLabel(corScheda1);
    lblIdAttivita->setObjectName(QStringLiteral("lblIdAttivita"));
    lblStatoAttivita = new QLabel(corScheda1);
    lblStatoAttivita->setObjectName(QStringLiteral("lblStatoAttivita"));
    gs->addWidget(lblNrAttivita, 0, 0);
    gs->addWidget(lblIdAttivita, 0, 1);
    gs->addWidget(lblStatoAttivita, 0, 3, Qt::AlignRight);
    txtDataIntervento = new QLineEdit(corScheda1);
    txtDataIntervento->setObjectName(QStringLiteral("txtDataIntervento"));
    txtDa = new QLineEdit(corScheda1);
    txtDa->setObjectName(QStringLiteral("txtDa"));
    txtDa->installEventFilter(this);
    txtA = new QLineEdit(corScheda1);
    txtA->setObjectName(QStringLiteral("txtA"));
    txtA->installEventFilter(this);
    auto *tempi = new QHBoxLayout;
    tempi->addWidget(txtDataIntervento);
    tempi->addWidget(didascalia(corScheda1, "dalle ore"));
    tempi->addWidget(txtDa);
    tempi->addWidget(didascalia(corScheda1, "alle ore"));
    tempi->addWidget(txtA);
    tempi->addStretch(1);
    gs->addWidget(didascalia(corScheda1, "Data Attività"), 1, 0);
    gs->addLayout(tempi, 1, 1, 1, 3);
    txtLavoro = new QPlainTextEdit(corScheda1);
    txtLavoro->setObjectName(QStringLiteral("txtLavoro"));
    txtLavoro->setTabChangesFocus(true);
    gs->addWidget(didascalia(corScheda1, "Descrizione Attività"), 2, 0, Qt::AlignTop);
    gs->addWidget(txtLavoro, 2, 1, 1, 3);
    txtTecnico = new QLineEdit(corScheda1);
    txtTecnico->setObjectName(QStringLiteral("txtTecnico"));
    gs->addWidget(didascalia(corScheda1, "Responsabile Attività"), 3, 0);
    gs->addWidget(txtTecnico, 3, 1);
    gs->addWidget(didascalia(corScheda1, "Promemoria per la Fatturazione"), 4, 0, 1, 4);
    txtImportoAttivita = new QLineEdit(corScheda1);
    txtImportoAttivita->setObjectName(QStringLiteral("txtImportoAttivita"));
    txtImportoAttivita->setAlignment(Qt::AlignRight);
    gs->addWidget(didascalia(corScheda1, "Importo Addebito"), 5, 0);
    gs->addWidget(txtImportoAttivita, 5, 1);
    txtSiglaIva = new QLineEdit(corScheda1);
    txtSiglaIva->setObjectName(QStringLiteral("txtSiglaIva"));
    lblDescrizioneIva = new QLabel(corScheda1);
    lblDescrizioneIva->setObjectName(QStringLiteral("lblDescrizioneIva"));
    lblDescrizioneIva->hide();
    gs->addWidget(didascalia(corScheda1, "Sigla IVA"), 6, 0);
    gs->addWidget(txtSiglaIva, 6, 1);
    gs->addWidget(lblDescrizioneIva, 6, 2, 1, 2);
    chkDaAddebitare = new QCheckBox(QStringLiteral("Descrizione (con eventuale importo) da inserire in riga di "
                                                   "dettaglio al momento dell'Addebito al Cliente"),
                                    corScheda1);
    chkDaAddebitare->setObjectName(QStringLiteral("chkDaAddebitare"));
    gs->addWidget(chkDaAddebitare, 7, 0, 1, 4);
    gs->setColumnStretch(3, 1);
    gs->setRowStretch(2, 1);
    g1->addWidget(grdInput1, 0, 0);
    g1->addWidget(corScheda1, 0, 0);
    g1->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g1->setRowStretch(0, 1);
    connect(chkDaAddebitare, &QCheckBox::toggled, this, [this] { AggiornaStatoScheda(); });
    connect(grdInput1, &GrigliaRighe::DoppioClic, this, [this](int, int) {
        if (Frame() && Frame()->StatoSchedaInterna() == 0)
            Frame()->ModificaSchedaInterna();
    });
    connect(grdInput1, &GrigliaRighe::TastoGiu, this, [this](int &codice, int) {
        if (codice == 13 && Frame() && Frame()->StatoSchedaInterna() == 0) {
            codice = 0;
            Frame()->ModificaSchedaInterna();
        }
    });

    // Input card 2: the attached documents.
    auto *corInput2 = new QGroupBox(this);
    corInput2->setObjectName(QStringLiteral("corInput2"));
    auto *g2 = new QGridLayout(corInput2);
    grdInput2 = new GrigliaRighe(corInput2);
    grdInput2->setObjectName(QStringLiteral("grdInput2"));
    creaColonne(*grdInput2, ColonneAllegati);
    grdInput2->viewport()->installEventFilter(this);
    auto *corScheda2 = new QFrame(corInput2);
    corScheda2->setObjectName(QStringLiteral("corScheda2"));
    corScheda2->setFrameShape(QFrame::StyledPanel);
    corScheda2->setAutoFillBackground(true);
    corScheda2->hide();
    auto *ga = new QGridLayout(corScheda2);
    txtNomeFile = new QLineEdit(corScheda2);
    txtNomeFile->setObjectName(QStringLiteral("txtNomeFile"));
    txtNote = new QPlainTextEdit(corScheda2);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setTabChangesFocus(true);
    chkApri = new QCheckBox(QStringLiteral("Apri file alla conferma"), corScheda2);
    chkApri->setObjectName(QStringLiteral("chkApri"));
    cmdSfoglia = new QPushButton(QStringLiteral("Sfoglia"), corScheda2);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    ga->addWidget(didascalia(corScheda2, "Nome del file"), 0, 0);
    ga->addWidget(txtNomeFile, 0, 1);
    ga->addWidget(cmdSfoglia, 0, 2);
    ga->addWidget(Etichetta(corScheda2, 68), 1, 1, 1, 2);
    ga->addWidget(didascalia(corScheda2, "Note"), 2, 0, Qt::AlignTop);
    ga->addWidget(txtNote, 2, 1, 1, 2);
    ga->addWidget(chkApri, 3, 1);
    ga->addWidget(Etichetta(corScheda2, 55, QStringLiteral("Apri documento")), 4, 1);
    ga->addWidget(Etichetta(corScheda2, 54, QStringLiteral("Attendere prego, caricamento programma in corso...")), 5,
                  1);
    ga->setColumnStretch(1, 1);
    ga->setRowStretch(2, 1);
    etcLabel[68]->setWordWrap(true);
    etcLabel[55]->hide();
    etcLabel[54]->hide();
    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { cmdSfoglia_Click(); });
    connect(grdInput2, &GrigliaRighe::DoppioClic, this, [this](int, int) {
        if (Frame() && Frame()->StatoSchedaInterna() == 0)
            Frame()->ModificaSchedaInterna();
    });
    connect(grdInput2, &GrigliaRighe::TastoGiu, this, [this](int &codice, int) {
        if (codice == 13 && Frame() && Frame()->StatoSchedaInterna() == 0) {
            codice = 0;
            Frame()->ModificaSchedaInterna();
        }
    });
    g2->addWidget(grdInput2, 0, 0);
    g2->addWidget(corScheda2, 0, 0);
    g2->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g2->addWidget(Etichetta(corInput2, 69, QStringLiteral("Apri documento")), 1, 0);
    g2->addWidget(Etichetta(corInput2, 70, QStringLiteral("Attendere prego, caricamento programma in corso...")), 2, 0);
    etcLabel[69]->hide();
    etcLabel[70]->hide();
    for (int i : {55, 69}) {
        etcLabel[i]->setCursor(Qt::PointingHandCursor);
        etcLabel[i]->installEventFilter(this);
    }

    g2->setRowStretch(0, 1);

    CreaFrame();
    // Nothing of a case shown before.
    mDittaInLinea::ValoreSessione(ChiaveDettagli, QString());
}

frmInterventiAssistenza::~frmInterventiAssistenza() = default;

void frmInterventiAssistenza::MostraModale(QWidget *proprietario)
{
    RegistroFinestre::Mostra(QStringLiteral("frmInterventiAssistenza"), proprietario, true);
}

ArchivioPratiche frmInterventiAssistenza::Archivio() const
{
    return ArchivioPratiche(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmInterventiAssistenza::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    nInput = NumeroDati;
    // The activities whose charge row the queue's windows deleted are free again.
    (void)Protetto(this, [this] { (void)Archivio().RiparaCollegamenti(); });
}

void frmInterventiAssistenza::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiClienti::ImpostaCliente(aDati[DatoCliente], etcLabel[20]);
    CampiPrestazioni::ImpostaSiglaIva(aDati[DatoSiglaIva], lblDescrizioneIva);

    m_grigliaAttivita = std::make_unique<cDataGrid>(nullptr, this);
    m_grigliaAttivita->Inizializza(grdInput1);
    m_grigliaAttivita->DisabilitaInserimento(true);
    m_grigliaAllegati = std::make_unique<cDataGrid>(nullptr, this);
    m_grigliaAllegati->Inizializza(grdInput2);
    m_grigliaAllegati->DisabilitaInserimento(true);

    // The company's attachments folder (one that cannot be made is not told).
    const QString allegati = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("Allegati/");
    tg::Percorso(tg::PercorsoAllegati, allegati);
    QDir().mkpath(allegati);
}

void frmInterventiAssistenza::SchedaAzzera(DatiScheda &, QString &)
{
    m_nuovaPratica = true;
    txtCliente->setEnabled(true);
    for (int i : {20, 0, 1, 18})
        etcLabel[i]->hide();
    m_apertura = Orologio::Adesso();
    etcLabel[19]->setText(cp::TestoApertura(m_apertura));
    cmbPriorita->setCurrentIndex(0);
    etcLabel[23]->clear();
    m_attivita.clear();
    m_attivitaCambiate = false;
    m_letta.reset();
    MostraAttivita(0);
    m_allegati.clear();
    MostraAllegati(0);
}

void frmInterventiAssistenza::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    m_nuovaPratica = false;
    txtCliente->setEnabled(true);
    for (int i : {0, 1, 18})
        etcLabel[i]->show();
    // A case that cannot be read shows an empty card, not the one before.
    m_attivita.clear();
    m_attivitaCambiate = false;
    MostraAttivita(0);
    m_allegati.clear();
    MostraAllegati(0);
    const Pratica p = Archivio().Leggi(IDRecord).value_or(Pratica());
    etcLabel[18]->setText(QString::number(p.id));
    etcLabel[19]->setText(cp::TestoApertura(p.dataApertura));
    m_apertura = p.dataApertura;
    aDati[DatoCliente].Valore(p.codRubrica != 0 ? QString::number(p.codRubrica) : QString());
    aDati[DatoOggetto].Valore(p.oggetto);
    aDati[DatoAnnotazioni].Valore(p.note);
    aDati[DatoDataChiusura].Valore(DateItaliane::FormatoData(p.dataChiusura));
    cmbPriorita->setCurrentIndex(std::clamp(p.priorita, 0, 3));
    m_attivita = Archivio().LeggiAttivita(p.id);
    m_letta = PraticaLetta{p, m_attivita};
    MostraAttivita(m_attivita.empty() ? 0 : 1);
    MostraTelefonoCliente(aDati[DatoCliente].Valore().toString());
    CaricaAllegati(p.id, p.codRubrica);
    (void)CartellaCliente();
}

void frmInterventiAssistenza::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    switch (nControllo) {
    case DatoCliente:
        if (!m_nuovaPratica) {
            // The customer of a stored case stays.
            Frame()->ButtonANNULLA()->setFocus(Qt::OtherFocusReason);
            txtCliente->setEnabled(false);
        } else {
            MostraTelefonoCliente(aDati[DatoCliente].Valore().toString());
        }
        break;
    case DatoDa:
    case DatoA: {
        QLineEdit *ora = nControllo == DatoDa ? txtDa : txtA;
        const std::optional<QString> completa = cp::ControllaOra(ora->text());
        if (!completa) {
            Annulla = true;
            ora->selectAll();
            ora->setFocus(Qt::OtherFocusReason);
        } else if (*completa != ora->text()) {
            ora->setText(*completa);
        }
        break;
    }
    case DatoImporto:
        AggiornaStatoScheda();
        break;
    case DatoNomeFile:
        // A new document's name may not be taken in the customer's folder
        // nor by another document waiting in the grid.
        if (m_nuovoAllegato && !aDati[DatoCliente].Valore().toString().trimmed().isEmpty()) {
            QStringList altri;
            for (size_t i = 0; i < m_allegati.size(); ++i)
                if (int(i) + 1 != m_rigaAllegato)
                    altri << m_allegati[i].nomeFile + m_allegati[i].estensione;
            try {
                ValidazioneRubrica::Regole(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                    .VerificaNomeAllegato(aDati[DatoCliente].Valore().toString().trimmed(), txtNomeFile->text(),
                                          m_estensione, true, altri);
            } catch (const ValidazioneRubrica::RifiutoScheda &r) {
                tqSistema::Messaggio(r.Descrizione(), r.Stile(), r.Titolo());
                if (txtNomeFile->isEnabled())
                    txtNomeFile->setFocus(Qt::OtherFocusReason);
                Annulla = true;
            }
        }
        break;
    default:
        break;
    }
}

void frmInterventiAssistenza::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    // The list's row moving refreshes the details (its model is set at start-up).
    if (QTableView *elenco = Frame()->Griglia();
        elenco && elenco->selectionModel() && !elenco->selectionModel()->property("dettagliPratica").toBool()) {
        elenco->selectionModel()->setProperty("dettagliPratica", true);
        connect(elenco->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { AggiornaDettagliPratica(); });
        elenco->installEventFilter(this);
    }
    AggiornaDettagliPratica();
    if (nTipo != tqFrame::Vista::SchedaInput)
        return;
    if (nScheda == 0) {
        etcInterventi->setVisible(!m_attivita.empty());
        AggiornaTotaliAttivita();
        if (!m_nuovaPratica)
            txtCliente->setEnabled(false);
    } else if (nScheda == 2) {
        // Documents are filed under the customer.
        if (m_nuovaPratica && aDati[DatoCliente].Valore().toString().trimmed().isEmpty()) {
            tqSistema::Messaggio(QStringLiteral("Cliente obbligatorio!"), tqSistema::vbCritical, windowTitle());
            Frame()->SchedaInput(0);
            return;
        }
        MostraApriDocumento();
    }
}

void frmInterventiAssistenza::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // An activity deleted from the grid changes no field, yet it is a change to save.
    lModificata = (lModificata || m_attivitaCambiate) && !Frame()->ButtonOK()->isHidden();
}

void frmInterventiAssistenza::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    if (Frame()->ButtonOK()->isHidden())
        return;
    Pratica p;
    p.id = IDRecord;
    p.codRubrica = aDati[DatoCliente].Valore().toString().trimmed().toLongLong();
    p.dataApertura = m_apertura;
    p.oggetto = aDati[DatoOggetto].Valore().toString();
    p.note = aDati[DatoAnnotazioni].Valore().toString();
    p.dataChiusura = DateItaliane::LeggiData(aDati[DatoDataChiusura].Valore().toString());
    p.priorita = std::max(0, cmbPriorita->currentIndex());
    ArchivioPratiche::Salvata salvata;
    try {
        salvata =
            Archivio().Salva(p, m_attivita, p.id == 0 ? m_allegati : std::vector<ArchivioPratiche::AllegatoPratica>(),
                             CartellaCliente(), m_letta);
    } catch (const std::exception &e) {
        // Nothing was stored: the card stays as typed.
        Segnala(e);
        Annulla = true;
        return;
    }
    IDRecord = salvata.id;
    m_attivita = salvata.attivita;
    p.id = salvata.id;
    m_letta = PraticaLetta{p, m_attivita};
    m_attivitaCambiate = false;
    const bool nuova = m_nuovaPratica;
    m_nuovaPratica = false;
    MostraAttivita(grdInput1->RigaCorrente());
    if (nuova)
        CaricaAllegati(salvata.id, p.codRubrica);
    ChiediTrasferimento(salvata.id);
}

void frmInterventiAssistenza::ChiediTrasferimento(qint32 idPratica)
{
    (void)Protetto(this, [this, idPratica] {
        const int n = Archivio().ContaDaTrasferire(idPratica);
        if (n == 0 || tqSistema::Messaggio(cp::DomandaTrasferimento(n), tqSistema::vbYesNo + tqSistema::vbQuestion,
                                           windowTitle()) != tqSistema::vbYes)
            return;
        int scritte = 0;
        try {
            scritte = Archivio().TrasferisciAddebiti(idPratica);
        } catch (...) {
            // The rows written before the failure are linked: the card shows them so.
            m_attivita = Archivio().LeggiAttivita(idPratica);
            MostraAttivita(grdInput1->RigaCorrente());
            throw;
        }
        m_attivita = Archivio().LeggiAttivita(idPratica);
        if (m_letta)
            m_letta->attivita = m_attivita;
        MostraAttivita(grdInput1->RigaCorrente());
        tqSistema::Messaggio(cp::MessaggioTrasferiti(scritte), tqSistema::vbInformation,
                             QStringLiteral("Esportazione Addebiti"));
    });
}

void frmInterventiAssistenza::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    const QString domanda =
        cp::DomandaEliminaPratica(TestoElenco(Frame(), 0), TestoElenco(Frame(), 1), TestoElenco(Frame(), 2));
    Annulla = true;
    if (tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return;
    try {
        Archivio().Elimina(IDRecord);
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

void frmInterventiAssistenza::CampoRicercaFocus()
{
    m_ricercaAttiva = true;
    mDittaInLinea::ValoreSessione(ChiaveDettagli, QString());
    Frame()->RisolviMacro();
}

void frmInterventiAssistenza::CampoRicercaLostFocus()
{
    m_ricercaAttiva = false;
    AggiornaDettagliPratica();
}

void frmInterventiAssistenza::Stampa(quint8)
{
    const std::optional<PraticaStampa> pratica =
        SelezionePratica(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), Frame()->IDRecord());
    if (!pratica) {
        tqSistema::Messaggio(QStringLiteral("Nessuna Pratica da stampare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    (void)StampaPratica(this, *pratica);
}

// ---- Activities --------------------------------------------------------------------

void frmInterventiAssistenza::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione,
                                                      bool &Annulla)
{
    if (nScheda == 2) {
        VisualizzaAllegato(nOperazione);
        return;
    }
    if (nScheda != 1) {
        Annulla = true;
        return;
    }
    const int selezionata = nOperazione == tqFrame::SchedaInterna::Aggiungi ? 0 : grdInput1->RigaCorrente();
    const bool esistente = selezionata >= 1 && size_t(selezionata) <= m_attivita.size();
    lblDescrizioneIva->hide();
    if (!esistente) {
        for (QWidget *w : {static_cast<QWidget *>(txtImportoAttivita), static_cast<QWidget *>(txtSiglaIva),
                           static_cast<QWidget *>(chkDaAddebitare)})
            w->setEnabled(true);
        lblNrAttivita->hide();
        lblIdAttivita->hide();
        lblIdAttivita->clear();
        aDati[DatoDataIntervento].Valore(DateItaliane::FormatoData(Orologio::Oggi()));
        for (quint8 d : {DatoDa, DatoA, DatoLavoro, DatoTecnico, DatoSiglaIva})
            aDati[d].Valore(QString());
        aDati[DatoImporto].Valore(QStringLiteral("0"));
        chkDaAddebitare->setChecked(false);
        lblStatoAttivita->clear();
        m_idAttivita = 0;
        m_rigaAttivita = 0;
        m_nuovaRigaAttivita = true;
        return;
    }
    const Attivita &a = m_attivita[size_t(selezionata - 1)];
    lblNrAttivita->setVisible(!m_nuovaPratica);
    lblIdAttivita->setVisible(!m_nuovaPratica);
    lblIdAttivita->setText(QString::number(a.id));
    aDati[DatoDataIntervento].Valore(DateItaliane::FormatoData(a.data));
    aDati[DatoDa].Valore(a.inizio);
    aDati[DatoA].Valore(a.fine);
    aDati[DatoLavoro].Valore(a.descrizione);
    aDati[DatoTecnico].Valore(a.tecnico);
    aDati[DatoImporto].Valore(a.importo.formatta(QStringLiteral("#,##0.00")));
    aDati[DatoSiglaIva].Valore(a.siglaIva);
    chkDaAddebitare->setChecked(a.daAddebitare);
    m_idAttivita = a.id;
    // What went to the charge queue keeps its amount, VAT code and box.
    const bool libera = a.idFatturaEmessa <= 0 && a.idImportoDaFatturare <= 0;
    for (QWidget *w : {static_cast<QWidget *>(txtImportoAttivita), static_cast<QWidget *>(txtSiglaIva),
                       static_cast<QWidget *>(chkDaAddebitare)})
        w->setEnabled(libera);
    lblStatoAttivita->setText(cp::StatoAttivita(a));
    m_rigaAttivita = selezionata;
    m_nuovaRigaAttivita = false;
    if (!a.siglaIva.isEmpty()) {
        const QString descrizione = mSiglaIva::DescrizioneSiglaIva(a.siglaIva);
        if (!descrizione.isEmpty()) {
            QPalette pal = lblDescrizioneIva->palette();
            pal.setColor(QPalette::Window, QColor(224, 224, 224));
            lblDescrizioneIva->setPalette(pal);
            lblDescrizioneIva->setAutoFillBackground(true);
            lblDescrizioneIva->setText(descrizione);
            lblDescrizioneIva->show();
        }
    }
}

void frmInterventiAssistenza::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    if (nScheda == 2) {
        ConfermaAllegato(aDati, Annulla);
        return;
    }
    if (nScheda != 1)
        return;
    if (!aDati[DatoDataIntervento].ValidaDato()) {
        Annulla = true;
        txtDataIntervento->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (quint8 d : {DatoDa, DatoA}) {
        bool cancel = false;
        Frame()->DatiValidate(cancel, d);
        aDati[d].DatoValido(!cancel);
        if (cancel) {
            Annulla = true;
            return;
        }
    }
    if (!aDati[DatoImporto].ValidaDato()) {
        Annulla = true;
        txtImportoAttivita->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString sigla = txtSiglaIva->text().trimmed().toUpper();
    const Currency importo = tqGestioneStringhe::ConvertiImporto(txtImportoAttivita->text());
    // A code typed and confirmed at once is checked as leaving the field would.
    if (!sigla.isEmpty() && txtSiglaIva->isEnabled()) {
        bool cancel = false;
        Frame()->DatiValidate(cancel, DatoSiglaIva);
        if (cancel) {
            Annulla = true;
            return;
        }
    }
    if (sigla.isEmpty() && importo != Currency() && chkDaAddebitare->isChecked()) {
        tqSistema::Messaggio(QStringLiteral("Sigla Iva obbligatoria in presenza di importo e di casella barrata!"),
                             tqSistema::vbCritical, windowTitle());
        if (txtSiglaIva->isEnabled())
            txtSiglaIva->setFocus(Qt::OtherFocusReason);
        Annulla = true;
        return;
    }
    Attivita a;
    if (!m_nuovaRigaAttivita && m_rigaAttivita >= 1 && size_t(m_rigaAttivita) <= m_attivita.size())
        a = m_attivita[size_t(m_rigaAttivita - 1)];
    a.id = m_idAttivita;
    a.data = DateItaliane::LeggiData(txtDataIntervento->text());
    a.inizio = cp::ControllaOra(txtDa->text()).value_or(QString());
    a.fine = cp::ControllaOra(txtA->text()).value_or(QString());
    a.descrizione = txtLavoro->toPlainText();
    a.tecnico = txtTecnico->text();
    a.importo = importo;
    a.siglaIva = sigla;
    a.daAddebitare = chkDaAddebitare->isChecked();
    if (m_nuovaRigaAttivita || m_rigaAttivita < 1 || size_t(m_rigaAttivita) > m_attivita.size()) {
        m_attivita.push_back(a);
        m_rigaAttivita = int(m_attivita.size());
        m_nuovaRigaAttivita = false;
    } else {
        m_attivita[size_t(m_rigaAttivita - 1)] = a;
    }
    m_attivitaCambiate = true;
    MostraAttivita(m_rigaAttivita);
}

void frmInterventiAssistenza::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &Annulla)
{
    if (nScheda == 2) {
        EliminaAllegato(Annulla);
        return;
    }
    if (nScheda != 1) {
        Annulla = true;
        return;
    }
    const int selezionata = grdInput1->RigaCorrente();
    if (selezionata < 1 || size_t(selezionata) > m_attivita.size()) {
        Annulla = true;
        return;
    }
    const QString domanda = cp::DomandaEliminaAttivita(grdInput1->TestoCella(selezionata, ColLavoro).trimmed(),
                                                       grdInput1->TestoCella(selezionata, ColData));
    if (tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes) {
        Annulla = true;
        return;
    }
    m_attivita.erase(m_attivita.begin() + (selezionata - 1));
    m_attivitaCambiate = true;
    m_rigaAttivita = std::max(0, m_rigaAttivita - 1);
    MostraAttivita(std::min(selezionata > 1 ? selezionata - 1 : 1, int(m_attivita.size())));
}

void frmInterventiAssistenza::AggiornaStatoScheda()
{
    lblStatoAttivita->setText(cp::StatoAttivita(tqGestioneStringhe::ConvertiImporto(txtImportoAttivita->text()),
                                                chkDaAddebitare->isChecked()));
}

void frmInterventiAssistenza::ScriviRigaAttivita(int riga, const Attivita &a)
{
    GrigliaRighe &g = *grdInput1;
    const auto formato = [](int colonna) { return ColonneAttivita[colonna - 1].formato; };
    g.ImpostaCella(riga, ColData, a.data.toString(QStringLiteral("dd/MM/yy")), formato(ColData));
    g.ImpostaCella(riga, ColLavoro, a.descrizione, formato(ColLavoro));
    g.ImpostaCella(riga, ColTecnico, a.tecnico, formato(ColTecnico));
    g.ImpostaCella(riga, ColId, QString::number(a.id), formato(ColId), Currency::daUnita(a.id));
    g.ImpostaCella(riga, ColInizio, a.inizio, formato(ColInizio));
    g.ImpostaCella(riga, ColFine, a.fine, formato(ColFine));
    g.ImpostaCella(riga, ColImporto, testoImporto(a.importo), formato(ColImporto), a.importo);
    g.ImpostaCella(riga, ColSigla, a.siglaIva, formato(ColSigla));
    g.ImpostaCella(riga, ColDaAddebitare, a.daAddebitare ? QStringLiteral("x") : QString(), formato(ColDaAddebitare));
    g.ImpostaCella(riga, ColIdImporto, QString::number(a.idImportoDaFatturare), formato(ColIdImporto),
                   Currency::daUnita(a.idImportoDaFatturare));
    g.ImpostaCella(riga, ColStato, cp::StatoAttivita(a), formato(ColStato));
    g.ImpostaCella(riga, ColIdFattura, QString::number(a.idFatturaEmessa), formato(ColIdFattura),
                   Currency::daUnita(a.idFatturaEmessa));
}

void frmInterventiAssistenza::MostraAttivita(int corrente)
{
    GrigliaRighe &g = *grdInput1;
    g.Ridisegno(false);
    g.Righe(int(m_attivita.size()));
    for (size_t i = 0; i < m_attivita.size(); ++i)
        ScriviRigaAttivita(int(i) + 1, m_attivita[i]);
    if (corrente >= 1 && corrente <= g.Righe())
        g.RigaCorrente(corrente);
    g.Ridisegno(true);
    AdattaGrigliaAttivita();
    AggiornaTotaliAttivita();
    etcInterventi->setVisible(!m_attivita.empty());
}

void frmInterventiAssistenza::AdattaGrigliaAttivita()
{
    GrigliaRighe &g = *grdInput1;
    const bool ridisegno = g.Ridisegno();
    g.Ridisegno(false);
    // The fixed columns no narrower than their headings need; the work done takes the rest.
    int fisse = 0;
    for (const auto &[colonna, larghezza] :
         {std::pair{ColData, 60}, std::pair{ColTecnico, 80}, std::pair{ColImporto, 60}, std::pair{ColSigla, 30},
          std::pair{ColStato, 100}}) {
        const int l = std::max(larghezza, g.LarghezzaIntestazione(colonna));
        g.LarghezzaColonna(colonna, l);
        fisse += l;
    }
    g.LarghezzaColonna(ColLavoro, std::max(0, g.LarghezzaDisponibile() - fisse));
    g.AdattaAltezzaRighe();
    g.Ridisegno(ridisegno);
}

void frmInterventiAssistenza::AdattaGrigliaAllegatiPratica()
{
    GrigliaRighe &g = *grdInput2;
    const bool ridisegno = g.Ridisegno();
    g.Ridisegno(false);
    g.LarghezzaColonna(1, 200);
    g.LarghezzaColonna(2, std::max(0, g.LarghezzaDisponibile() - 200));
    g.AdattaAltezzaRighe();
    g.Ridisegno(ridisegno);
}

void frmInterventiAssistenza::CaricaAllegati(qint32 idPratica, qint64 codiceCliente)
{
    const QList<ArchivioPratiche::AllegatoPratica> allegati = Archivio().Allegati(idPratica, codiceCliente);
    m_allegati.assign(allegati.cbegin(), allegati.cend());
    MostraAllegati(m_allegati.empty() ? 0 : 1);
}

void frmInterventiAssistenza::MostraAllegati(int corrente)
{
    GrigliaRighe &g = *grdInput2;
    g.Ridisegno(false);
    g.Righe(int(m_allegati.size()));
    for (size_t i = 0; i < m_allegati.size(); ++i) {
        const ArchivioPratiche::AllegatoPratica &a = m_allegati[i];
        const int r = int(i) + 1;
        g.ImpostaCella(r, 1, a.nomeFile, ColonneAllegati[0].formato);
        g.ImpostaCella(r, 2, a.note, ColonneAllegati[1].formato);
        g.ImpostaCella(r, 3, QString::number(a.id), ColonneAllegati[2].formato, Currency::daUnita(a.id));
        g.ImpostaCella(r, 4, a.estensione, ColonneAllegati[3].formato);
        g.ImpostaCella(r, 5, a.origine, ColonneAllegati[4].formato);
    }
    if (corrente >= 1 && corrente <= g.Righe())
        g.RigaCorrente(corrente);
    g.Ridisegno(true);
    AdattaGrigliaAllegatiPratica();
    MostraApriDocumento();
}

QString frmInterventiAssistenza::CartellaCliente()
{
    const qint64 codice = Frame() ? Frame()->aDati(DatoCliente).Valore().toString().trimmed().toLongLong() : 0;
    const QString cartella = GriglieRubrica::CartellaAllegatiCliente(tg::Percorso(tg::PercorsoAllegati), codice);
    tg::Percorso(tg::PercorsoAllegatiRecord, cartella);
    return cartella;
}

void frmInterventiAssistenza::MostraApriDocumento()
{
    etcLabel[69]->setVisible(!m_allegati.empty() && !m_nuovaPratica && Frame() && Frame()->IDRecord() != 0);
}

void frmInterventiAssistenza::cmdSfoglia_Click()
{
    const QString percorso = FileAllegati::ScegliFile(this, QStringLiteral("Tutti i file (*.*)|*.*"));
    const QString estensione = FileAllegati::EstensioneFile(percorso);
    // Cancelled, or a name without "." (no extension to split off): no file chosen.
    if (percorso.isEmpty() || estensione.isEmpty()) {
        etcLabel[68]->clear();
        txtNomeFile->clear();
        m_origine.clear();
        m_estensione.clear();
        return;
    }
    m_origine = percorso;
    m_estensione = estensione;
    txtNomeFile->setText(FileAllegati::NomeSenzaEstensione(percorso));
    etcLabel[68]->setText(QStringLiteral("File importato: ") + percorso);
}

void frmInterventiAssistenza::VisualizzaAllegato(qint32 nOperazione)
{
    const int selezionata = nOperazione == tqFrame::SchedaInterna::Aggiungi ? 0 : grdInput2->RigaCorrente();
    const bool esistente = selezionata >= 1 && size_t(selezionata) <= m_allegati.size();
    const bool salvata = !m_nuovaPratica && Frame()->IDRecord() != 0;
    chkApri->setChecked(false);
    etcLabel[54]->hide();
    if (!esistente) {
        m_nuovoAllegato = true;
        m_rigaAllegato = 0;
        m_idAllegato = 0;
        txtNomeFile->setEnabled(true);
        txtNote->clear();
        chkApri->setVisible(salvata);
        etcLabel[55]->hide();
        cmdSfoglia->show();
        // The file first: the dialog opens at once.
        cmdSfoglia_Click();
        return;
    }
    const ArchivioPratiche::AllegatoPratica &a = m_allegati[size_t(selezionata - 1)];
    m_nuovoAllegato = false;
    m_rigaAllegato = selezionata;
    m_idAllegato = a.id;
    m_origine = a.origine;
    m_estensione = a.estensione;
    chkApri->hide();
    cmdSfoglia->hide();
    etcLabel[68]->setText(QStringLiteral("Nome file completo: ") + a.nomeFile + a.estensione);
    etcLabel[55]->setVisible(salvata);
    txtNomeFile->setText(a.nomeFile);
    txtNote->setPlainText(a.note);
    // Only the note changes: the file keeps its name.
    txtNomeFile->setEnabled(false);
}

void frmInterventiAssistenza::ConfermaAllegato(DatiScheda &aDati, bool &Annulla)
{
    const auto rifiuta = [&](const QString &testo, QWidget *fuoco) {
        tqSistema::Messaggio(testo, tqSistema::vbCritical, windowTitle());
        Annulla = true;
        if (fuoco && fuoco->isEnabled() && fuoco->isVisible())
            fuoco->setFocus(Qt::OtherFocusReason);
    };
    const QString nome = txtNomeFile->text();
    if (etcLabel[68]->text().isEmpty())
        return rifiuta(QStringLiteral("Nessun file selezionato!"), cmdSfoglia);
    if (nome.isEmpty())
        return rifiuta(QStringLiteral("Il campo ") + aDati[DatoNomeFile].Etichetta() +
                           QStringLiteral(" è obbligatorio!"),
                       txtNomeFile);
    if (m_nuovoAllegato) {
        // The name typed stands for a file of the customer's folder, nothing else.
        const QString motivo = FileAllegati::VerificaNomeAllegato(nome, m_estensione);
        if (!motivo.isEmpty())
            return rifiuta(motivo, txtNomeFile);
        if (m_estensione.size() > FileAllegati::LunghezzaEstensione)
            return rifiuta(QStringLiteral("Estensione del file \"%1\" troppo lunga: al massimo %2 caratteri, punto "
                                          "compreso. Rinominare il file e sceglierlo di nuovo.")
                               .arg(m_estensione)
                               .arg(FileAllegati::LunghezzaEstensione),
                           cmdSfoglia);
    }
    bool rifiutato = false;
    Frame()->DatiValidate(rifiutato, DatoNomeFile);
    aDati[DatoNomeFile].DatoValido(!rifiutato);
    if (rifiutato) {
        Annulla = true;
        return;
    }

    const bool apri = chkApri->isChecked() && chkApri->isVisible();
    if (apri) {
        etcLabel[54]->show();
        etcLabel[54]->repaint();
    }
    const bool salvata = !m_nuovaPratica && Frame()->IDRecord() != 0;
    ArchivioPratiche::AllegatoPratica riga;
    if (!m_nuovoAllegato && m_rigaAllegato >= 1 && size_t(m_rigaAllegato) <= m_allegati.size())
        riga = m_allegati[size_t(m_rigaAllegato - 1)];
    riga.id = m_idAllegato;
    riga.nomeFile = nome;
    riga.estensione = m_estensione;
    riga.note = txtNote->toPlainText();
    const QString cartella = CartellaCliente();
    if (salvata) {
        // A stored case's document is stored at once; the grid shows it only once stored.
        ArchivioAllegati::Allegato a;
        a.id = m_idAllegato;
        a.codRubrica = aDati[DatoCliente].Valore().toString().trimmed().toLongLong();
        a.nomeFile = nome;
        a.estensione = m_estensione;
        a.note = riga.note;
        a.origine = m_origine;
        const qint32 idPratica = Frame()->IDRecord();
        try {
            riga.id = ArchivioAllegati(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                          .Salva(a, cartella, Orologio::Adesso(), FileAllegati::LimiteDocumento,
                                 [idPratica](tg::Recordset &r) { r[QStringLiteral("IDPratica")] = idPratica; });
        } catch (const std::exception &e) {
            etcLabel[54]->hide();
            Segnala(e);
            Annulla = true;
            return;
        }
        riga.origine.clear();
    } else {
        riga.origine = m_origine;
    }
    int scritta = m_rigaAllegato;
    if (m_nuovoAllegato || scritta < 1 || size_t(scritta) > m_allegati.size()) {
        m_allegati.push_back(riga);
        scritta = int(m_allegati.size());
    } else {
        m_allegati[size_t(scritta - 1)] = riga;
    }
    const bool nuovo = m_nuovoAllegato;
    m_nuovoAllegato = false;
    m_rigaAllegato = scritta;
    m_idAllegato = riga.id;
    MostraAllegati(scritta);

    // Stored and committed: only now the user is asked and the copy opened.
    if (salvata) {
        if (nuovo) {
            etcLabel[54]->hide();
            if (tqSistema::Messaggio(QStringLiteral("Vuoi eliminare il file originale?"),
                                     tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                     windowTitle()) == tqSistema::vbYes)
                FileAllegati::RimuoviFile(m_origine);
        }
        if (apri) {
            etcLabel[54]->show();
            etcLabel[54]->repaint();
            (void)MainModulo::Servizi().ApriCollegamento(
                QUrl::fromLocalFile(FileAllegati::PercorsoAllegato(cartella, nome, m_estensione)));
        }
    }
    etcLabel[54]->hide();
}

void frmInterventiAssistenza::EliminaAllegato(bool &Annulla)
{
    const int selezionata = grdInput2->RigaCorrente();
    if (selezionata < 1 || size_t(selezionata) > m_allegati.size()) {
        Annulla = true;
        return;
    }
    const ArchivioPratiche::AllegatoPratica a = m_allegati[size_t(selezionata - 1)];
    if (tqSistema::Messaggio(QStringLiteral("Confermi l'eliminazione dell'allegato \r\n") + a.nomeFile.trimmed() +
                                 QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes) {
        Annulla = true;
        return;
    }
    if (a.id > 0) {
        try {
            ArchivioAllegati(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                .Elimina(a.id, CartellaCliente());
        } catch (const std::exception &e) {
            // The row is still stored: the grid keeps it.
            Segnala(e);
            Annulla = true;
            return;
        }
    }
    m_allegati.erase(m_allegati.begin() + (selezionata - 1));
    m_rigaAllegato = std::max(0, m_rigaAllegato - 1);
    MostraAllegati(std::min(selezionata > 1 ? selezionata - 1 : 1, int(m_allegati.size())));
}

void frmInterventiAssistenza::ApriAllegato(QLabel *attesa)
{
    const int riga = grdInput2->RigaCorrente();
    if (m_nuovaPratica || riga < 1 || size_t(riga) > m_allegati.size())
        return;
    const ArchivioPratiche::AllegatoPratica &a = m_allegati[size_t(riga - 1)];
    attesa->show();
    attesa->repaint();
    // What opens (or not) is the desktop's business: a missing file shows nothing.
    try {
        (void)MainModulo::Servizi().ApriCollegamento(
            QUrl::fromLocalFile(FileAllegati::PercorsoAllegato(CartellaCliente(), a.nomeFile, a.estensione)));
    } catch (const Errore &) {
        // A name leading out of the folder names no document of it.
    }
    attesa->hide();
}

void frmInterventiAssistenza::AggiornaTotaliAttivita()
{
    const TotaliAttivita t = cp::CalcolaTotali(m_attivita);
    const Currency valori[4] = {t.proMemoria, t.prontoAddebito, t.addebitato, t.fatturato};
    for (int i = 0; i < 4; ++i)
        m_totali[i]->setText(valori[i].formatta(QStringLiteral("#,##0.00")));
}

// ---- Case card ---------------------------------------------------------------------

void frmInterventiAssistenza::MostraTelefonoCliente(const QString &codice)
{
    etcLabel[23]->clear();
    bool numero = false;
    const qint64 c = codice.trimmed().toLongLong(&numero);
    if (!numero)
        return;
    (void)Protetto(this, [this, c] { etcLabel[23]->setText(cp::FormattaTelefono(Archivio().Telefono(c))); });
}

void frmInterventiAssistenza::AggiornaDettagliPratica()
{
    if (m_ricercaAttiva || !Frame())
        return;
    QString frammento;
    (void)Protetto(this, [this, &frammento] {
        const qint32 id = Frame()->IDRecord();
        if (id != 0 || Frame()->Visualizza() == tqFrame::Vista::SchedaInput)
            frammento = cp::HtmlDettagli(id != 0 ? Archivio().Oggetto(id) : QString());
    });
    mDittaInLinea::ValoreSessione(ChiaveDettagli, frammento);
    Frame()->RisolviMacro();
}

void frmInterventiAssistenza::etcInterventi_Click()
{
    Frame()->SchedaInput(1);
}

bool frmInterventiAssistenza::eventFilter(QObject *oggetto, QEvent *evento)
{
    if ((oggetto == txtDa || oggetto == txtA) && evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        auto *ora = static_cast<QLineEdit *>(oggetto);
        int codice = 0;
        if (tasto->key() == Qt::Key_Backspace)
            codice = 8;
        else if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter)
            codice = 13;
        else if (tasto->text().size() == 1)
            codice = tasto->text().at(0).unicode();
        if (codice != 0 && !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const cp::EsitoTastoOra esito = cp::FiltraTastoOra(ora->text(), codice);
            if (esito.testo != ora->text()) {
                ora->setText(esito.testo);
                ora->end(false);
            }
            if (esito.tasto == 0)
                return true;
        }
    } else if ((oggetto == grdInput1->viewport() || oggetto == grdInput2->viewport()) &&
               evento->type() == QEvent::Resize && !m_adattamentoInCorso) {
        // The description columns follow the grid's width.
        m_adattamentoInCorso = true;
        if (oggetto == grdInput1->viewport())
            AdattaGrigliaAttivita();
        else
            AdattaGrigliaAllegatiPratica();
        m_adattamentoInCorso = false;
    } else if (evento->type() == QEvent::MouseButtonRelease && (oggetto == etcLabel[55] || oggetto == etcLabel[69])) {
        ApriAllegato(oggetto == etcLabel[55] ? etcLabel[54] : etcLabel[70]);
        return true;
    } else if (evento->type() == QEvent::FocusIn && Frame() && oggetto == Frame()->Griglia()) {
        AggiornaDettagliPratica();
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}
