/*
 * Edits archiving packages: a period, a description and the persons responsible for each.
 * SchedaCarica or SchedaAzzera sets m_letto, the package as last read, and m_responsabili, the
 * persons in memory. The inner card changes m_responsabili alone, and CaricaGriglia rebuilds the
 * grid from it after each change, so a grid row and a list index mean the same person. Changes to
 * persons reach the database when SchedaConferma passes package, persons and m_letto to
 * ArchivioPacchetti. m_responsabiliLetti blocks a save whose persons could not be read.
 */
#include "archiving/frmCreazionePacchettoArchiviazione.h"

#include "common/DateItaliane.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "companies/SfogliaCartelle.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace tg = tqGestioneTabelle;

// Shown by SchedaValidate while m_responsabiliLetti is false. Reopening the card helps because
// SchedaCarica then reads the persons again.
const QString frmCreazionePacchettoArchiviazione::MessaggioResponsabiliNonLetti =
    QStringLiteral("Non è stato possibile leggere i responsabili del pacchetto: il pacchetto non può essere "
                   "salvato. Chiudere la scheda e riaprirla.");

namespace {

const QString Didascalia = QStringLiteral("Creazione del Pacchetto di Archiviazione");
const QString Acapo = QStringLiteral("\r\n");

constexpr int Larghezza = 9600;
constexpr int Altezza = 6600;
// In twips: the constructor converts it to pixels before using it as a row height.
constexpr int SpazioPulsanti = 600;
// Number of the folder label, used both to create it and to find it again in etcLabel when
// cmdSfoglia_Click sets its tooltip.
constexpr int EtichettaTarget = 1;
// The widths of the name and CNS columns, in pixels.
constexpr int LarghezzaNome = 160;
constexpr int LarghezzaCNS = 100;

using F = frmCreazionePacchettoArchiviazione;

// The description takes blanks: a description of two words is the common case.
const DefinizioneDato Definizioni[] = {
    {.n = F::DatoDal,
     .controllo = "txtDal",
     .etichetta = "Periodo Dal",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = F::DatoAl,
     .controllo = "txtAl",
     .etichetta = "Periodo Al",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = F::DatoDescrizione, .controllo = "txtDescrizione", .etichetta = "Descrizione", .lunghezza = 50},
    {.n = F::DatoTarget, .controllo = "txtTarget", .etichetta = "Cartella"},
    {.n = F::DatoDenominazione,
     .controllo = "txtDenominazione",
     .etichetta = "Cognome o Ragione Sociale",
     .lunghezza = 60},
    {.n = F::DatoNome, .controllo = "txtNome", .etichetta = "Nome", .lunghezza = 40},
    {.n = F::DatoCNS, .controllo = "txtCNS", .etichetta = "Carta Nazionale dei Servizi", .lunghezza = 30},
    {.n = F::DatoCodiceFiscale,
     .controllo = "txtCodiceFiscale",
     .etichetta = "Codice Fiscale",
     .tipoInput = cDato::InputCodiceFiscale},
    {.n = F::DatoPartitaIva,
     .controllo = "txtPartitaIva",
     .etichetta = "Partita Iva",
     .tipoInput = cDato::InputPartitaIva},
    {.n = F::DatoRuolo, .controllo = "cmbRuolo"},
    {.n = F::DatoAltroRuolo, .controllo = "txtAltroRuolo", .etichetta = "Altro Ruolo", .lunghezza = 50},
};

// The cell is allocated without a parent; the model takes ownership when the row is appended.
QStandardItem *Cella(const QString &testo)
{
    auto *c = new QStandardItem(testo);
    c->setEditable(false);
    return c;
}

// The text is what the view shows, while Qt::UserRole keeps the number itself, so it can be read
// back without parsing.
QStandardItem *CellaNumero(qint64 n)
{
    QStandardItem *c = Cella(QString::number(n));
    c->setData(n, Qt::UserRole);
    return c;
}

} // namespace

frmCreazionePacchettoArchiviazione::frmCreazionePacchettoArchiviazione(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmCreazionePacchettoArchiviazione"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // The object name must equal controllo in Definizioni, which identifies the control by it.
    const auto testo = [](QWidget *scheda, const char *nome) {
        auto *t = new QLineEdit(scheda);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };

    // Input card 0: the package.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    txtDal = testo(corInput0, "txtDal");
    txtAl = testo(corInput0, "txtAl");
    txtDescrizione = testo(corInput0, "txtDescrizione");
    txtTarget = testo(corInput0, "txtTarget");
    // Not typed by hand: the path enters through cmdSfoglia_Click.
    txtTarget->setEnabled(false);
    cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), corInput0);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    g0->addWidget(Etichetta(corInput0, 0, QStringLiteral("Fatture Elettroniche dal")), 0, 0);
    g0->addWidget(txtDal, 0, 1);
    g0->addWidget(Etichetta(corInput0, 2, QStringLiteral("al")), 0, 2);
    g0->addWidget(txtAl, 0, 3);
    g0->addWidget(Etichetta(corInput0, 3, QStringLiteral("Descrizione")), 1, 0);
    g0->addWidget(txtDescrizione, 1, 1, 1, 4);
    g0->addWidget(
        Etichetta(corInput0, EtichettaTarget, QStringLiteral("Cartella da cui prelevare i files da archiviare ")), 2, 0,
        1, 5);
    g0->addWidget(txtTarget, 3, 0, 1, 4);
    g0->addWidget(cmdSfoglia, 3, 4);
    g0->setColumnStretch(1, 1);
    g0->setColumnStretch(3, 1);
    g0->setRowStretch(4, 1);
    connect(cmdSfoglia, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { cmdSfoglia_Click(); }); });

    // Input card 1: the persons, with the inner card over the grid.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new QTableView(corInput1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    m_griglia = new QStandardItemModel(0, NumeroColonne, this);
    // Eight headings in the order in which CaricaGriglia appends its cells; the last, for the
    // person's Id, has no text.
    m_griglia->setHorizontalHeaderLabels({QStringLiteral("Cognome o Ragione Sociale"), QStringLiteral("Nome"),
                                          QStringLiteral("CNS"), QStringLiteral("Codice Fiscale"),
                                          QStringLiteral("Partita Iva"), QStringLiteral("Ruolo"),
                                          QStringLiteral("Altro Ruolo"), QString()});
    m_griglia->horizontalHeaderItem(ColCNS)->setTextAlignment(Qt::AlignCenter);
    grdInput1->setModel(m_griglia);
    grdInput1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInput1->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInput1->setWordWrap(true);
    grdInput1->setTextElideMode(Qt::ElideRight);
    grdInput1->verticalHeader()->hide();
    grdInput1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // From the tax code on, the columns are filled but hidden; those details are seen in the inner
    // card instead.
    for (int c = ColCodiceFiscale; c < NumeroColonne; ++c)
        grdInput1->setColumnHidden(c, true);
    // Both objects are watched because Qt sends key presses to the view but mouse events to its
    // viewport.
    grdInput1->installEventFilter(this);
    grdInput1->viewport()->installEventFilter(this);

    auto *scheda = new QFrame(corInput1);
    scheda->setFrameShape(QFrame::StyledPanel);
    corScheda1 = scheda;
    corScheda1->setObjectName(QStringLiteral("corScheda1"));
    // The card lies over the grid in the same layout cell; without a filled background the rows
    // would show through it.
    corScheda1->setAutoFillBackground(true);
    auto *gs = new QGridLayout(corScheda1);
    txtDenominazione = testo(corScheda1, "txtDenominazione");
    txtNome = testo(corScheda1, "txtNome");
    txtCNS = testo(corScheda1, "txtCNS");
    txtCodiceFiscale = testo(corScheda1, "txtCodiceFiscale");
    txtPartitaIva = testo(corScheda1, "txtPartitaIva");
    cmbRuolo = new QComboBox(corScheda1);
    cmbRuolo->setObjectName(QStringLiteral("cmbRuolo"));
    // The position in this list is the role number saved with a person, so reordering Ruoli would
    // change the meaning of rows already stored.
    cmbRuolo->addItems(ArchivioPacchetti::Ruoli);
    txtAltroRuolo = testo(corScheda1, "txtAltroRuolo");
    const struct
    {
        // Label number, going on from 0 to 3 used in the first card.
        int n;
        const char *didascalia;
        QWidget *campo;
    } righe[] = {{4, "Cognome o Ragione Sociale", txtDenominazione},
                 {5, "Nome", txtNome},
                 {6, "Carta Nazionale dei Servizi", txtCNS},
                 {7, "Codicce Fiscale", txtCodiceFiscale},
                 {8, "Partita Iva", txtPartitaIva},
                 {9, "Ruolo", cmbRuolo},
                 {10, "Altro Ruolo", txtAltroRuolo}};
    int r = 0;
    for (const auto &riga : righe) {
        gs->addWidget(Etichetta(corScheda1, riga.n, QString::fromUtf8(riga.didascalia)), r, 0);
        // The row advances after the second widget, so label and field share a line. Seven entries
        // leave r at 7, the empty row that takes the spare height.
        gs->addWidget(riga.campo, r++, 1);
    }
    gs->setColumnStretch(1, 1);
    gs->setRowStretch(r, 1);
    corScheda1->hide();
    // Grid and card share cell 0,0; the card was hidden above, so the grid is what shows at first.
    g1->addWidget(grdInput1, 0, 0);
    g1->addWidget(corScheda1, 0, 0);
    // Keeps an empty strip under the grid, whose height follows the screen resolution through the
    // twip conversion.
    g1->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g1->setRowStretch(0, 1);
    connect(cmbRuolo, &QComboBox::currentIndexChanged, this, [this] { cmbRuolo_Click(); });
    // The roles were added before the signal was connected, so the state of txtAltroRuolo has to
    // be set once by hand.
    cmbRuolo_Click();

    // Comes after both cards are complete, as the frame's events use the grid, its model and the
    // named fields.
    CreaFrame();
}

frmCreazionePacchettoArchiviazione::~frmCreazionePacchettoArchiviazione() = default;

ArchivioPacchetti frmCreazionePacchettoArchiviazione::Archivio() const
{
    // A new object on the shared connection at each call: nothing kept in it survives from one
    // call to the next, which is why m_letto is held by the window.
    return ArchivioPacchetti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmCreazionePacchettoArchiviazione::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    AdattaColonneResponsabili();
}

void frmCreazionePacchettoArchiviazione::SchedaAzzera(DatiScheda &, QString &)
{
    m_letto = Pacchetto();
    m_responsabili.clear();
    // A new package has no persons to read, so the empty list is the true one and SchedaValidate
    // may let it be saved.
    m_responsabiliLetti = true;
    CaricaGriglia(-1);
}

void frmCreazionePacchettoArchiviazione::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    // A package that cannot be read shows an empty card, not the one before.
    m_letto = Pacchetto();
    m_responsabili.clear();
    CaricaGriglia(-1);
    // A package not found leaves an empty Pacchetto, whose blank values then fill the card. The
    // value kept in m_letto is what SchedaConferma later hands to Salva for comparison.
    m_letto = Archivio().Leggi(IDRecord).value_or(Pacchetto());
    aDati[DatoDal].Valore(DateItaliane::FormatoData(m_letto.dal));
    aDati[DatoAl].Valore(DateItaliane::FormatoData(m_letto.al));
    aDati[DatoDescrizione].Valore(m_letto.descrizione);
    // Done last: if reading the persons fails, period and description are already shown, and the
    // flag it leaves false prevents the save.
    CaricaResponsabili(IDRecord);
}

void frmCreazionePacchettoArchiviazione::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Checks on single fields pass at once; the tests below need the card as a whole.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    // Persons not read cannot be told apart from persons removed: no save.
    if (!m_responsabiliLetti) {
        tqSistema::Messaggio(MessaggioResponsabiliNonLetti, tqSistema::vbCritical, windowTitle());
        Annulla = true;
        return;
    }
    const QDate dal = DateItaliane::LeggiData(txtDal->text());
    const QDate al = DateItaliane::LeggiData(txtAl->text());
    // The order is judged when both dates can be read; a period of a single day is accepted.
    if (dal.isValid() && al.isValid() && al < dal) {
        tqSistema::Messaggio(QStringLiteral("Intervallo date errato!"), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        txtDal->setFocus();
    }
}

void frmCreazionePacchettoArchiviazione::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    Pacchetto p;
    p.id = IDRecord;
    p.dal = DateItaliane::LeggiData(aDati[DatoDal].Valore().toString());
    p.al = DateItaliane::LeggiData(aDati[DatoAl].Valore().toString());
    p.descrizione = aDati[DatoDescrizione].Valore().toString();
    // A refusal (another user changed the package) keeps the card open with what was typed.
    QList<Responsabile> responsabili = m_responsabili;
    // Salva works on the local copy. If it throws, none of the assignments below run, so the
    // persons in memory, the record's Id and m_letto stay as they were and the user can try again.
    IDRecord = Archivio().Salva(p, responsabili, m_letto);
    p.id = IDRecord;
    // What was just saved becomes the new basis of comparison; with the old one, the next save
    // from this open card would meet its own change as if it were another user's.
    m_letto = p;
    // The new persons' Ids: a later save of this card changes their rows.
    m_responsabili = responsabili;
    // The selected row is read before the grid is emptied, so the selection survives the rebuild
    // that brings in the new Ids.
    CaricaGriglia(RigaSelezionata());
}

void frmCreazionePacchettoArchiviazione::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // Refused from the start: a "no" and an exception from Elimina both leave it true, and it is
    // cleared after the deletion has succeeded.
    Annulla = true;
    const QString periodo = (QStringLiteral("Dal ") + TestoElenco(Frame(), 0) + QStringLiteral(" al ") +
                             TestoElenco(Frame(), 1) + QStringLiteral(" - ") + TestoElenco(Frame(), 2))
                                .trimmed();
    // The second button, "No", is the default, so pressing Enter by habit deletes nothing.
    if (tqSistema::Messaggio(QStringLiteral("Confermi l'eliminazione del pacchetto di archiviazione ") + Acapo +
                                 periodo + QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return;
    // A failure is shown by the frame, and the package stays.
    Archivio().Elimina(IDRecord);
    Annulla = false;
}

void frmCreazionePacchettoArchiviazione::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione,
                                                                 bool &)
{
    // The persons' card is inner card 1; a call for another number is ignored.
    if (nScheda != 1)
        return;
    const int riga = RigaSelezionata();
    // Operation 1 asks for a new person. Without a selected row there is nothing to change, so
    // that case opens an empty card as well.
    if (nOperazione == 1 || riga < 0) {
        m_nuovaRiga = true;
        m_rigaModificata = -1;
        for (quint8 n : {DatoDenominazione, DatoNome, DatoCNS, DatoCodiceFiscale, DatoPartitaIva, DatoAltroRuolo})
            aDati[n].Valore(QString());
        cmbRuolo->setCurrentIndex(0);
        return;
    }
    m_nuovaRiga = false;
    // The index is remembered because SchedaInternaConferma writes to this row, whatever the
    // grid's selection is by then.
    m_rigaModificata = riga;
    // The index is within the list: RigaSelezionata gives -1 for a row beyond it, and that case
    // returned above.
    const Responsabile &r = m_responsabili.at(riga);
    aDati[DatoDenominazione].Valore(r.cognome);
    aDati[DatoNome].Valore(r.nome);
    aDati[DatoCNS].Valore(r.cns);
    aDati[DatoCodiceFiscale].Valore(r.codiceFiscale);
    aDati[DatoPartitaIva].Valore(r.partitaIva);
    // A stored role outside the list, such as -1, shows the first one, and confirming the card
    // then saves 0. Changing the index also opens or closes txtAltroRuolo through cmbRuolo_Click.
    cmbRuolo->setCurrentIndex(r.ruolo >= 0 && r.ruolo < cmbRuolo->count() ? r.ruolo : 0);
    aDati[DatoAltroRuolo].Valore(r.altroRuolo);
}

void frmCreazionePacchettoArchiviazione::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    if (nScheda != 1)
        return;
    // Definizioni does not mark this field as mandatory; it is required here, when a person is
    // confirmed, and SchedaValidate accepts a package without persons.
    if (aDati[DatoDenominazione].Valore().toString().isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Il campo ") + aDati[DatoDenominazione].Etichetta() +
                                 QStringLiteral(" è obbligatorio!"),
                             tqSistema::vbCritical, windowTitle());
        Annulla = true;
        if (txtDenominazione->isEnabled())
            txtDenominazione->setFocus();
        return;
    }
    Responsabile r;
    // The card does not show the Id, so it is carried over from the old entry; without it the
    // changed person would look like a new one to the save.
    if (!m_nuovaRiga && m_rigaModificata >= 0 && m_rigaModificata < m_responsabili.size())
        r.id = m_responsabili.at(m_rigaModificata).id;
    r.cognome = aDati[DatoDenominazione].Valore().toString();
    r.nome = aDati[DatoNome].Valore().toString();
    r.cns = aDati[DatoCNS].Valore().toString();
    r.codiceFiscale = aDati[DatoCodiceFiscale].Valore().toString();
    r.partitaIva = aDati[DatoPartitaIva].Valore().toString();
    r.ruolo = cmbRuolo->currentIndex();
    // The other role's text only while its box is open (role "Altro Ruolo").
    r.altroRuolo = txtAltroRuolo->isEnabled() ? aDati[DatoAltroRuolo].Valore().toString() : QString();
    // An index that no longer fits the list is treated as a new person, so the values typed are
    // not lost.
    if (m_nuovaRiga || m_rigaModificata < 0 || m_rigaModificata >= m_responsabili.size()) {
        m_responsabili.append(r);
        // The appended person becomes the one being edited, so a second confirmation replaces it
        // instead of adding it twice. With two persons in the list the new one gets index 2.
        m_rigaModificata = int(m_responsabili.size()) - 1;
        m_nuovaRiga = false;
    } else {
        m_responsabili[m_rigaModificata] = r;
    }
    // Rebuilds the grid and selects the person just confirmed, new or changed.
    CaricaGriglia(m_rigaModificata);
}

void frmCreazionePacchettoArchiviazione::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &Annulla)
{
    if (nScheda != 1)
        return;
    const int riga = RigaSelezionata();
    // Nothing selected: the deletion is cancelled without a question.
    if (riga < 0) {
        Annulla = true;
        return;
    }
    // A reference into the list, valid just until removeAt below; it must not be used after that.
    const Responsabile &r = m_responsabili.at(riga);
    if (tqSistema::Messaggio(QStringLiteral("Confermi l'eliminazione della riga") + Acapo +
                                 (r.cognome + QStringLiteral(" - ") + r.nome).trimmed() + QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes) {
        Annulla = true;
        return;
    }
    // Its row goes from the database with the next save.
    m_responsabili.removeAt(riga);
    // The row above is selected next: after deleting row 2, row 1. After deleting row 0 it is the
    // new row 0, or none (-1) when the list is empty.
    CaricaGriglia(riga > 0 ? riga - 1 : (m_responsabili.isEmpty() ? -1 : 0));
}

// ---- The persons grid ----------------------------------------------------------------

void frmCreazionePacchettoArchiviazione::CaricaResponsabili(qint32 idPacchetto)
{
    // Lowered before the read and raised after it: if Responsabili throws, it stays false and
    // SchedaValidate refuses the save, which would otherwise take the empty list for persons
    // removed.
    m_responsabiliLetti = false;
    m_responsabili = Archivio().Responsabili(idPacchetto);
    m_responsabiliLetti = true;
    // Selects the first person, if there is one.
    CaricaGriglia(m_responsabili.isEmpty() ? -1 : 0);
}

void frmCreazionePacchettoArchiviazione::CaricaGriglia(int riga)
{
    // Removing the rows also deletes their cells, which belong to the model. The headings and
    // column widths stay.
    m_griglia->removeRows(0, m_griglia->rowCount());
    for (const Responsabile &r : std::as_const(m_responsabili)) {
        QStandardItem *ruolo = CellaNumero(r.ruolo);
        m_griglia->appendRow({Cella(r.cognome), Cella(r.nome), Cella(r.cns), Cella(r.codiceFiscale),
                              Cella(r.partitaIva), ruolo, Cella(r.altroRuolo), CellaNumero(r.id)});
    }
    // Tab leaves the grid for the next control instead of moving from cell to cell.
    grdInput1->setTabKeyNavigation(false);
    if (riga >= 0 && riga < m_griglia->rowCount()) {
        grdInput1->setCurrentIndex(m_griglia->index(riga, 0));
        grdInput1->selectRow(riga);
    } else {
        // A row outside the grid, -1 included, means no selection. The current index is cleared
        // too, as it is kept apart from the selected rows.
        grdInput1->setCurrentIndex(QModelIndex());
        grdInput1->clearSelection();
    }
    AdattaColonneResponsabili();
}

void frmCreazionePacchettoArchiviazione::AdattaColonneResponsabili()
{
    // No heading cut: each column at least as wide as its header needs.
    const QHeaderView *h = grdInput1->horizontalHeader();
    // The first column takes the width the other two leave. In a viewport of 700 pixels, with
    // headings that fit, the widths are 160 and 100, and 440 for the first; in one of 300 the 40
    // left are raised to 160 and the grid scrolls.
    const int nome = qMax(LarghezzaNome, h->sectionSizeHint(ColNome));
    const int cns = qMax(LarghezzaCNS, h->sectionSizeHint(ColCNS));
    grdInput1->setColumnWidth(ColNome, nome);
    grdInput1->setColumnWidth(ColCNS, cns);
    grdInput1->setColumnWidth(ColDenominazione, qMax(qMax(LarghezzaNome, h->sectionSizeHint(ColDenominazione)),
                                                     grdInput1->viewport()->width() - nome - cns));
    // Follows the widths because the text wraps: how many lines a row needs depends on how wide
    // its columns are.
    grdInput1->resizeRowsToContents();
}

int frmCreazionePacchettoArchiviazione::RigaSelezionata() const
{
    const QModelIndexList righe = grdInput1->selectionModel()->selectedRows();
    if (righe.isEmpty())
        return -1;
    const int r = righe.first().row();
    // The grid can differ from the list for a moment while it is being rebuilt; a row without a
    // person gives -1, so callers may use the result as an index after testing its sign.
    return r < m_responsabili.size() ? r : -1;
}

// ---- Control events -----------------------------------------------------------------

void frmCreazionePacchettoArchiviazione::cmbRuolo_Click()
{
    // The text already typed is not erased when the box closes; SchedaInternaConferma leaves it
    // out by looking at this same state.
    txtAltroRuolo->setEnabled(cmbRuolo->currentIndex() == ArchivioPacchetti::RuoloAltro);
}

void frmCreazionePacchettoArchiviazione::cmdSfoglia_Click()
{
    const QString cartella = SfogliaCartelle::Scegli(this, txtTarget->text());
    // An empty result means no folder was chosen: the earlier path stays.
    if (cartella.isEmpty())
        return;
    txtTarget->setText(cartella);
    // A long path may be cut off in the box, so the label's tooltip gives it in full.
    etcLabel[EtichettaTarget]->setToolTip(cartella);
}

bool frmCreazionePacchettoArchiviazione::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Enter or a double click on the grid opens the selected person, while the inner card is closed.
    const bool griglia = oggetto == grdInput1 || oggetto == grdInput1->viewport();
    if (griglia && !corScheda1->isVisible()) {
        // Key_Return is the main key and Key_Enter the one on the numeric keypad; both count. The
        // cast is sound because the event type is tested first.
        const bool invio = oggetto == grdInput1 && evento->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Enter);
        const bool doppio = oggetto == grdInput1->viewport() && evento->type() == QEvent::MouseButtonDblClick;
        if (invio || doppio) {
            (void)Protetto(this, [this] { Frame()->ModificaSchedaInterna(); });
            // The event ends here, so the view does not handle the same key or double click a
            // second time.
            return true;
        }
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}
