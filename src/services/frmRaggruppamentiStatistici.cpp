#include "services/frmRaggruppamentiStatistici.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/FinestraRecord.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"
#include "shell/frmMain.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Tabella Raggruppamenti");

// The window's size in twips.
constexpr int Larghezza = 10800;
constexpr int Altezza = 7200;

enum : quint8 { DatoCodice = 0, DatoDescrizione, DatoNote, DatoPrestazione, NumeroDati };

// Room under the grid for the frame's button strip, and the code column, in twips.
constexpr int SpazioPulsanti = 600;
constexpr int LarghezzaSigla = 1800;

} // namespace

frmRaggruppamentiStatistici::frmRaggruppamentiStatistici(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRaggruppamentiStatistici"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    // Input card 0: the grouping.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    txtCodice = new QLineEdit(corInput0);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    txtDescrizione = new QLineEdit(corInput0);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtNote = new QPlainTextEdit(corInput0);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setTabChangesFocus(true);
    txtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The frame puts the focus on the first of these.
    for (QWidget *w : {static_cast<QWidget *>(txtCodice), static_cast<QWidget *>(txtDescrizione)})
        w->setProperty("Tag", QStringLiteral("*"));
    g0->addWidget(Etichetta(corInput0, 0, QStringLiteral("Codice")), 0, 0);
    g0->addWidget(txtCodice, 0, 1);
    g0->addWidget(Etichetta(corInput0, 1, QStringLiteral("Descrizione")), 1, 0);
    g0->addWidget(txtDescrizione, 1, 1, 1, 2);
    g0->addWidget(Etichetta(corInput0, 2, QStringLiteral("Note")), 2, 0, Qt::AlignTop);
    g0->addWidget(txtNote, 2, 1, 1, 2);
    g0->setColumnStretch(2, 1);
    g0->setRowStretch(2, 1);

    // Input card 1: the services, with the inner card over the grid.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new QTableView(corInput1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    m_prestazioni = new QStandardItemModel(0, 2, this);
    m_prestazioni->setHorizontalHeaderLabels({QStringLiteral("Sigla"), QStringLiteral("Descrizione")});
    grdInput1->setModel(m_prestazioni);
    grdInput1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInput1->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInput1->setWordWrap(true);
    grdInput1->verticalHeader()->hide();
    grdInput1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdInput1->setColumnWidth(0, Twip::Pixel(this, LarghezzaSigla, 0).width());

    auto *scheda = new QFrame(corInput1);
    scheda->setFrameShape(QFrame::StyledPanel);
    corScheda1 = scheda;
    corScheda1->setObjectName(QStringLiteral("corScheda1"));
    corScheda1->setAutoFillBackground(true);
    auto *gs = new QGridLayout(corScheda1);
    txtPrestazione = new QLineEdit(corScheda1);
    txtPrestazione->setObjectName(QStringLiteral("txtPrestazione"));
    // A service is chosen from the lookup list (F4) only.
    txtPrestazione->setReadOnly(true);
    txtPrestazione->setProperty("Tag", QStringLiteral("*"));
    gs->addWidget(Etichetta(corScheda1, 4, QStringLiteral("Prestazione")), 0, 0);
    gs->addWidget(txtPrestazione, 0, 1);
    gs->addWidget(Etichetta(corScheda1, 3), 0, 2);
    gs->setColumnStretch(2, 1);
    gs->setRowStretch(1, 1);
    etcLabel[3]->hide();
    corScheda1->hide();
    g1->addWidget(grdInput1, 0, 0);
    g1->addWidget(corScheda1, 0, 0);
    g1->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g1->setRowStretch(0, 1);

    // Leaving a checked field runs its check, as Enter does.
    connect(txtCodice, &QLineEdit::editingFinished, this, [this] { ValidaCampo(DatoCodice); });

    m_frame = new tqExplorerBar(this, this);
}

frmRaggruppamentiStatistici::~frmRaggruppamentiStatistici() = default;

QLabel *frmRaggruppamentiStatistici::Etichetta(QWidget *scheda, int indice, const QString &testo)
{
    return etcLabel[indice] = FinestraRecord::Etichetta(scheda, indice, testo);
}

ArchivioRaggruppamenti frmRaggruppamentiStatistici::Archivio() const
{
    return ArchivioRaggruppamenti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

void frmRaggruppamentiStatistici::Segnala(const std::exception &e)
{
    FinestraRecord::Segnala(e, this);
}

// ---- Frame events ------------------------------------------------------------------

void frmRaggruppamentiStatistici::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = FinestraRecord::DatabaseAzienda();
    nInput = NumeroDati;
}

void frmRaggruppamentiStatistici::InizializzaInput(DatiScheda &aDati)
{
    const QString db = mDittaInLinea::ConnessioneAzienda;

    cDato &codice = aDati[DatoCodice];
    codice.ControlloAssociato(txtCodice);
    codice.Etichetta(QStringLiteral("Codice"));
    codice.TipoInput(cDato::InputTesto);
    codice.SenzaSpazi(true);
    codice.LunghezzaMassima(ArchivioRaggruppamenti::Lunghezza);
    codice.Maiuscolo(true);
    codice.Obbligatorio(true);
    codice.Direttiva(DirettiveCampo::CodiceEsistente(
        db, QStringLiteral("SELECT ID FROM Raggruppamenti WHERE Trim(Codice)='@VALORE'")));

    cDato &descrizione = aDati[DatoDescrizione];
    descrizione.ControlloAssociato(txtDescrizione);
    descrizione.Etichetta(QStringLiteral("Descrizione raggruppamento"));
    descrizione.TipoInput(cDato::InputTesto);
    descrizione.LunghezzaMassima(60);
    descrizione.Obbligatorio(true);

    cDato &note = aDati[DatoNote];
    note.ControlloAssociato(txtNote);
    note.Etichetta(QStringLiteral("Note"));
    note.TipoInput(cDato::InputTesto);

    // Required only when the inner card is confirmed (SchedaInternaConferma):
    // the whole card's check must not stop on the closed inner card.
    cDato &prestazione = aDati[DatoPrestazione];
    prestazione.ControlloAssociato(txtPrestazione);
    prestazione.Etichetta(QStringLiteral("Prestazione"));
    prestazione.TipoInput(cDato::InputTesto);
    prestazione.LunghezzaMassima(12);
    prestazione.Maiuscolo(true);
    prestazione.SenzaSpazi(true);
    prestazione.LegaElencoF4([this](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoPrestazioniF4Raggruppamenti(txtPrestazione, etcLabel[3]);
    });
    prestazione.Direttiva(DirettiveCampo::VerificaCodice(
        db, QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma='@VALORE'"), etcLabel[3],
        QStringLiteral("Descrizione")));
}

void frmRaggruppamentiStatistici::SchedaAzzera(DatiScheda &, QString &)
{
    txtCodice->setEnabled(true);
    m_nuovo = true;
    m_letto = Raggruppamento();
    m_prestazioni->removeRows(0, m_prestazioni->rowCount());
    AdattaGriglia();
}

void frmRaggruppamentiStatistici::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    txtCodice->setEnabled(false);
    m_nuovo = false;
    try {
        m_letto = Archivio().Leggi(IDRecord).value_or(Raggruppamento());
    } catch (const std::exception &e) {
        m_letto = Raggruppamento();
        Segnala(e);
    }
    aDati[DatoCodice].Valore(m_letto.codice);
    aDati[DatoDescrizione].Valore(m_letto.descrizione);
    aDati[DatoNote].Valore(m_letto.note);
    CaricaPrestazioni();
}

void frmRaggruppamentiStatistici::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    Raggruppamento raggruppamento;
    raggruppamento.id = m_nuovo ? 0 : IDRecord;
    raggruppamento.codice = aDati[DatoCodice].Valore().toString().trimmed();
    raggruppamento.descrizione = aDati[DatoDescrizione].Valore().toString();
    raggruppamento.note = aDati[DatoNote].Valore().toString();
    qint32 id = 0;
    try {
        // A new grouping takes the services of its grid in the same transaction.
        id = Archivio().Salva(raggruppamento, m_letto, m_nuovo ? SigleGriglia() : QStringList());
    } catch (const std::exception &e) {
        if (FinestraRecord::CodiceDuplicato(e))
            throw; // the frame asks as the code's check does
        // Nothing was stored: the card stays open with what was typed.
        Annulla = true;
        Segnala(e);
        return;
    }
    IDRecord = id;
    raggruppamento.id = id;
    raggruppamento.codice = ArchivioRaggruppamenti::CodiceAllineato(raggruppamento.codice).trimmed();
    m_letto = raggruppamento;
    // From now on it is a saved grouping: its code stays, its services are written as they change.
    m_nuovo = false;
    txtCodice->setEnabled(false);
}

void frmRaggruppamentiStatistici::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    Annulla = true;
    // The list's first two columns: the grouping's code and description.
    const QString codice = FinestraRecord::TestoElenco(m_frame, 0);
    const QString descrizione = FinestraRecord::TestoElenco(m_frame, 1);
    if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del raggruppamento"), codice,
                                              descrizione, this))
        return;
    try {
        Archivio().Elimina(IDRecord);
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

void frmRaggruppamentiStatistici::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    // The services card needs a code to give them.
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 1 && txtCodice->isEnabled() &&
        aDati[DatoCodice].Valore().toString().trimmed().isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Il campo ") + aDati[DatoCodice].Etichetta() +
                                 QStringLiteral(" è obbligatorio!"),
                             tqSistema::vbCritical, windowTitle());
        m_frame->SchedaInput(0);
        txtCodice->setFocus(Qt::OtherFocusReason);
    }
}

void frmRaggruppamentiStatistici::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32, bool &)
{
    // "Aggiungi" and "Modifica" alike open an empty card that adds a service.
    if (nScheda != 1)
        return;
    aDati[DatoPrestazione].Valore(QString());
    etcLabel[3]->hide();
}

void frmRaggruppamentiStatistici::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    if (nScheda != 1)
        return;
    cDato &dato = aDati[DatoPrestazione];
    // An empty box is told as a required field; a code is checked by its directive.
    dato.Obbligatorio(true);
    bool cancel = false;
    m_frame->DatiValidate(cancel, DatoPrestazione);
    dato.Obbligatorio(false);
    if (cancel) {
        Annulla = true;
        txtPrestazione->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString sigla = dato.Valore().toString().trimmed();
    if (SigleGriglia().contains(sigla, Qt::CaseInsensitive)) {
        tqSistema::Messaggio(QStringLiteral("Prestazione già esistente!"), tqSistema::vbCritical, windowTitle());
        Annulla = true;
        txtPrestazione->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        ArchivioRaggruppamenti archivio = Archivio();
        const std::optional<QString> descrizione = archivio.DescrizionePrestazione(sigla);
        if (!descrizione)
            throw Errore(ArchivioRaggruppamenti::Rifiutata, ArchivioRaggruppamenti::MessaggioPrestazioneInesistente);
        // A saved grouping takes the service at once; a new one with its save.
        if (!m_nuovo)
            archivio.Assegna(m_letto.codice, sigla);
        AggiungiRiga({sigla, *descrizione});
    } catch (const std::exception &e) {
        Annulla = true;
        Segnala(e);
        return;
    }
    const int riga = m_prestazioni->rowCount() - 1;
    grdInput1->setCurrentIndex(m_prestazioni->index(riga, 0));
    grdInput1->selectRow(riga);
    AdattaGriglia();
    dato.Valore(QString());
}

void frmRaggruppamentiStatistici::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &)
{
    if (nScheda != 1)
        return;
    const QModelIndex corrente = grdInput1->currentIndex();
    if (!corrente.isValid())
        return;
    const int riga = corrente.row();
    const QString sigla = m_prestazioni->item(riga, 0)->text();
    const QString descrizione = m_prestazioni->item(riga, 1)->text();
    if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione della prestazione associata"),
                                              sigla, descrizione, this))
        return;
    if (!m_nuovo) {
        try {
            Archivio().Togli(m_letto.codice, sigla);
        } catch (const std::exception &e) {
            // Not written: the row stays.
            Segnala(e);
            return;
        }
    }
    m_prestazioni->removeRow(riga);
    // The row that took its place, or the one above after the first.
    const int selezione = riga > 0 ? riga - 1 : 0;
    if (selezione < m_prestazioni->rowCount()) {
        grdInput1->setCurrentIndex(m_prestazioni->index(selezione, 0));
        grdInput1->selectRow(selezione);
    }
    AdattaGriglia();
}

void frmRaggruppamentiStatistici::SchedaInternaAnnulla(DatiScheda &aDati, quint8 nScheda, bool)
{
    if (nScheda == 1)
        aDati[DatoPrestazione].Valore(QString());
}

// ---- Controls and grid ---------------------------------------------------------------

void frmRaggruppamentiStatistici::ValidaCampo(quint8 nDato)
{
    if (m_inValidazione || !m_frame || !m_frame->Inizializzato())
        return;
    QWidget *campo = m_frame->aDati(nDato).ControlloAssociato();
    if (!campo || !campo->isVisible() || !campo->isEnabled())
        return;
    m_inValidazione = true;
    bool cancel = false;
    m_frame->DatiValidate(cancel, nDato);
    m_inValidazione = false;
}

void frmRaggruppamentiStatistici::CaricaPrestazioni()
{
    m_prestazioni->removeRows(0, m_prestazioni->rowCount());
    QList<PrestazioneRaggruppata> prestazioni;
    if (!m_letto.codice.isEmpty()) {
        try {
            prestazioni = Archivio().Prestazioni(m_letto.codice);
        } catch (const std::exception &e) {
            Segnala(e);
        }
    }
    for (const PrestazioneRaggruppata &p : prestazioni)
        AggiungiRiga(p);
    if (m_prestazioni->rowCount() > 0) {
        grdInput1->setCurrentIndex(m_prestazioni->index(0, 0));
        grdInput1->selectRow(0);
    }
    AdattaGriglia();
}

void frmRaggruppamentiStatistici::AggiungiRiga(const PrestazioneRaggruppata &prestazione)
{
    m_prestazioni->appendRow({new QStandardItem(prestazione.sigla), new QStandardItem(prestazione.descrizione)});
}

QStringList frmRaggruppamentiStatistici::SigleGriglia() const
{
    QStringList sigle;
    for (int r = 0; r < m_prestazioni->rowCount(); ++r)
        sigle << m_prestazioni->item(r, 0)->text();
    return sigle;
}

void frmRaggruppamentiStatistici::AdattaGriglia()
{
    // Each row as high as its wrapped description.
    grdInput1->resizeRowsToContents();
}
