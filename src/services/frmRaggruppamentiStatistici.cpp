/*
 * Edits statistical groupings and the services attached to each one. An empty card sets m_nuovo
 * and a loaded one clears it; that flag decides whether a change in the service grid is written at
 * once or held until the card is saved. m_letto keeps the last stored state: the archive receives
 * it on saving, and its code is the one used to list, add and remove services. For a new grouping
 * the grid model is also the only store of its services, and for a saved one it changes only after
 * the archive has accepted the change.
 */
#include "services/frmRaggruppamentiStatistici.h"

#include "common/Errore.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "services/CampiPrestazioni.h"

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

// These numbers are the positions in aDati; NumeroDati has to stay last because it is passed to
// FinestraRecord as the count.
enum : quint8 { DatoCodice = 0, DatoDescrizione, DatoNote, DatoPrestazione, NumeroDati };

// Room under the grid for the frame's button strip, and the code column, in twips.
constexpr int SpazioPulsanti = 600;
constexpr int LarghezzaSigla = 1800;

// Each controllo text repeats the objectName given to a widget in the constructor, so a rename has
// to be made in both places.
const DefinizioneDato Definizioni[] = {
    {.n = DatoCodice,
     .controllo = "txtCodice",
     .etichetta = "Codice",
     .lunghezza = ArchivioRaggruppamenti::Lunghezza,
     .obbligatorio = true,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true},
    {.n = DatoDescrizione,
     .controllo = "txtDescrizione",
     .etichetta = "Descrizione raggruppamento",
     .lunghezza = 60,
     .obbligatorio = true},
    {.n = DatoNote, .controllo = "txtNote", .etichetta = "Note"},
    // Required only when the inner card is confirmed (SchedaInternaConferma):
    // the whole card's check must not stop on the closed inner card.
    {.n = DatoPrestazione, .controllo = "txtPrestazione", .etichetta = "Prestazione"},
};

} // namespace

frmRaggruppamentiStatistici::frmRaggruppamentiStatistici(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmRaggruppamentiStatistici"),
                      .didascalia = QStringLiteral("Tabella Raggruppamenti"),
                      .larghezza = 10800,
                      .altezza = 7200,
                      .numeroDati = NumeroDati},
                     parent)
{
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
    // Without this, Tab would write a tab character into the notes instead of moving to the next
    // control.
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
    // Column 0 is the service code and column 1 its description; SigleGriglia and
    // SchedaInternaElimina read them by these positions.
    m_prestazioni = new QStandardItemModel(0, 2, this);
    m_prestazioni->setHorizontalHeaderLabels({QStringLiteral("Sigla"), QStringLiteral("Descrizione")});
    grdInput1->setModel(m_prestazioni);
    grdInput1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInput1->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInput1->setWordWrap(true);
    grdInput1->verticalHeader()->hide();
    // The description takes the width that is left, and with word wrap on its height depends on
    // that width, hence the AdattaGriglia calls after the rows change.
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
    // Label 3 goes with the service field set up in InizializzaInput; no service is chosen yet, so
    // it starts hidden.
    etcLabel[3]->hide();
    corScheda1->hide();
    g1->addWidget(grdInput1, 0, 0);
    // Same cell as the grid: the card was created later, so it is stacked above and covers the
    // list while it is shown.
    g1->addWidget(corScheda1, 0, 0);
    // Row 1 holds no widget; its minimum height keeps the strip's room free, 600 twips being 40
    // pixels at 96 dpi.
    g1->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g1->setRowStretch(0, 1);

    CreaFrame();
}

frmRaggruppamentiStatistici::~frmRaggruppamentiStatistici() = default;

ArchivioRaggruppamenti frmRaggruppamentiStatistici::Archivio() const
{
    // The archive object is built anew on each call over the shared company connection, so the
    // window keeps none as a member.
    return ArchivioRaggruppamenti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmRaggruppamentiStatistici::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    aDati[DatoCodice].Direttiva(DirettiveCampo::CodiceEsistente(mDittaInLinea::ConnessioneAzienda,
                                                                ArchivioRaggruppamenti::QueryCodiceEsistente));
    CampiPrestazioni::ImpostaPrestazione(aDati[DatoPrestazione], etcLabel[3],
                                         CampiPrestazioni::ElencoPrestazioni::Raggruppamenti);
}

void frmRaggruppamentiStatistici::SchedaAzzera(DatiScheda &, QString &)
{
    // SchedaCarica and SchedaConferma lock the code box, so it has to be opened again for a new
    // grouping.
    txtCodice->setEnabled(true);
    m_nuovo = true;
    // Without this reset, saving the new grouping would hand the archive the one opened before as
    // its earlier state.
    m_letto = Raggruppamento();
    m_prestazioni->removeRows(0, m_prestazioni->rowCount());
    AdattaGriglia();
}

void frmRaggruppamentiStatistici::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    txtCodice->setEnabled(false);
    m_nuovo = false;
    // A read that fails leaves the card empty (the frame tells why).
    Mostra(aDati, Raggruppamento());
    // A record that is not found comes back without a value and ends in the same empty card, with
    // no exception.
    Mostra(aDati, Archivio().Leggi(IDRecord).value_or(Raggruppamento()));
}

void frmRaggruppamentiStatistici::Mostra(DatiScheda &aDati, const Raggruppamento &raggruppamento)
{
    // Set before CaricaPrestazioni, which takes the code from m_letto and not from a parameter.
    m_letto = raggruppamento;
    aDati[DatoCodice].Valore(m_letto.codice);
    aDati[DatoDescrizione].Valore(m_letto.descrizione);
    aDati[DatoNote].Valore(m_letto.note);
    CaricaPrestazioni();
}

void frmRaggruppamentiStatistici::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    Raggruppamento raggruppamento;
    // An id of 0 marks a new grouping, whatever IDRecord holds at that moment.
    raggruppamento.id = m_nuovo ? 0 : IDRecord;
    raggruppamento.codice = aDati[DatoCodice].Valore().toString().trimmed();
    raggruppamento.descrizione = aDati[DatoDescrizione].Valore().toString();
    raggruppamento.note = aDati[DatoNote].Valore().toString();
    // A new grouping takes the services of its grid in the same transaction. A
    // refusal goes to the frame: nothing stored, the card stays as typed.
    const qint32 id = Archivio().Salva(raggruppamento, m_letto, m_nuovo ? SigleGriglia() : QStringList());
    // Nothing from here on runs when Salva throws, so m_nuovo, m_letto and the open code box stay
    // as they were and the card can be confirmed again.
    IDRecord = id;
    raggruppamento.id = id;
    // The code kept is the one CodiceAllineato gives, trimmed, and not the one typed, because
    // later Assegna and Togli calls take it from m_letto.
    raggruppamento.codice = ArchivioRaggruppamenti::CodiceAllineato(raggruppamento.codice).trimmed();
    m_letto = raggruppamento;
    // From now on it is a saved grouping: its code stays, its services are written as they change.
    m_nuovo = false;
    txtCodice->setEnabled(false);
}

void frmRaggruppamentiStatistici::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // The second argument, where frmSigleIva supplies its in-use check, is empty here: no such
    // check is given before Elimina.
    EliminaConDomanda(
        QStringLiteral("Confermi l'eliminazione del raggruppamento"), {},
        [this, IDRecord] { Archivio().Elimina(IDRecord); }, Annulla);
}

void frmRaggruppamentiStatistici::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    // The services card needs a code to give them.
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 1 && txtCodice->isEnabled() &&
        aDati[DatoCodice].Valore().toString().trimmed().isEmpty()) {
        // Reached only while the code box is enabled, that is for a grouping not saved yet; a
        // loaded one has the box locked and passes.
        tqSistema::Messaggio(QStringLiteral("Il campo ") + aDati[DatoCodice].Etichetta() +
                                 QStringLiteral(" è obbligatorio!"),
                             tqSistema::vbCritical, windowTitle());
        // The code box lies on card 0, so that card is brought back before the focus is set.
        Frame()->SchedaInput(0);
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
    Frame()->DatiValidate(cancel, DatoPrestazione);
    // Lowered before the result is looked at, so that both outcomes below leave the field optional
    // for the whole card's check.
    dato.Obbligatorio(false);
    if (cancel) {
        Annulla = true;
        txtPrestazione->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString sigla = dato.Valore().toString().trimmed();
    // Case is ignored: "abc" is refused when the grid already holds "ABC". Only this grouping's
    // grid is searched.
    if (SigleGriglia().contains(sigla, Qt::CaseInsensitive)) {
        tqSistema::Messaggio(QStringLiteral("Prestazione già esistente!"), tqSistema::vbCritical, windowTitle());
        Annulla = true;
        txtPrestazione->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A refusal goes to the frame: the inner card stays open.
    ArchivioRaggruppamenti archivio = Archivio();
    // The new row needs the description, and no value means that the service does not exist; the
    // exception then leaves before anything is written or added to the grid.
    const std::optional<QString> descrizione = archivio.DescrizionePrestazione(sigla);
    if (!descrizione)
        throw Errore(ArchivioRaggruppamenti::Rifiutata, ArchivioRaggruppamenti::MessaggioPrestazioneInesistente);
    // A saved grouping takes the service at once; a new one with its save.
    if (!m_nuovo)
        archivio.Assegna(m_letto.codice, sigla);
    // Comes after Assegna, so a service refused by the archive does not appear in the grid.
    AggiungiRiga({sigla, *descrizione});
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
    // With no current row, as in an empty grid, there is nothing to take out and no question is
    // asked.
    if (!corrente.isValid())
        return;
    const int riga = corrente.row();
    // Both texts are copied before removeRow, which destroys the items they come from.
    const QString sigla = m_prestazioni->item(riga, 0)->text();
    const QString descrizione = m_prestazioni->item(riga, 1)->text();
    if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione della prestazione associata"),
                                              sigla, descrizione, this))
        return;
    // Not written (the frame tells why): the row stays.
    if (!m_nuovo)
        Archivio().Togli(m_letto.codice, sigla);
    m_prestazioni->removeRow(riga);
    // The row that took its place, or the one above after the first.
    const int selezione = riga > 0 ? riga - 1 : 0;
    // Taking out row 2 of four selects row 1, and taking out row 0 selects the new row 0. When the
    // last service goes, selezione and rowCount are both 0 and nothing is selected.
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

void frmRaggruppamentiStatistici::CaricaPrestazioni()
{
    m_prestazioni->removeRows(0, m_prestazioni->rowCount());
    // An empty code, as in the blank Raggruppamento that SchedaCarica shows first, gives an empty
    // list without asking the archive.
    const QList<PrestazioneRaggruppata> prestazioni =
        m_letto.codice.isEmpty() ? QList<PrestazioneRaggruppata>() : Archivio().Prestazioni(m_letto.codice);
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
    // The model takes ownership of both items and deletes them with their row.
    m_prestazioni->appendRow({new QStandardItem(prestazione.sigla), new QStandardItem(prestazione.descrizione)});
}

QStringList frmRaggruppamentiStatistici::SigleGriglia() const
{
    // Codes in row order, for the duplicate test and for the save of a new grouping.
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
