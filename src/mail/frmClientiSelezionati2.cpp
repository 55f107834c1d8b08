/*
 * Lets the user tick customers in or out of the prepared selection, writing each change to the
 * database at once. SchedaAzzera fills the tree from the stored rows, and Spunta and SpuntaTutti
 * then update the count, the header, the host window if there is one, and the table. m_selezionati
 * and m_totale are cached counts that Conta reads again after loading and whenever the window is
 * activated. m_caricamento marks changes made by the code itself, so that Spunta does not take
 * them for clicks.
 */
#include "mail/frmClientiSelezionati2.h"

#include "common/frmAttesa.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "mail/OspiteSelezionati.h"
#include "mail/SelezioneClienti.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Clienti Selezionati");
constexpr int Larghezza = 7600;
constexpr int Altezza = 6400;

// Made anew at each call, so the user's key and the shared connection are those of the moment.
SelezioneClienti::Archivio ArchivioAzienda()
{
    return SelezioneClienti::Archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

} // namespace

frmClientiSelezionati2::frmClientiSelezionati2(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmClientiSelezionati2"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = 0,
                      .elenco = false},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    scheda->setObjectName(QStringLiteral("corInput0"));
    scheda->setWindowTitle(Didascalia);
    // The selector names this box, so the white background is not applied to the widgets inside
    // it.
    scheda->setStyleSheet(QStringLiteral("QGroupBox#corInput0 { background: white; }"));
    auto *g = new QGridLayout(scheda);
    lswClienti = new QTreeWidget(scheda);
    lswClienti->setObjectName(QStringLiteral("lswClienti"));
    lswClienti->setRootIsDecorated(false);
    // Highlighting several rows has no effect on the selection stored; only the check box in
    // column 0 does.
    lswClienti->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lswClienti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lswClienti->setFocusPolicy(Qt::NoFocus);
    lswClienti->setHeaderLabels(
        {QString(), QStringLiteral("Codice"), QStringLiteral("Nominativo"), QStringLiteral("Partita Iva")});
    lnkSelezionaTutti = new QPushButton(QStringLiteral("Seleziona tutti"), scheda);
    lnkSelezionaTutti->setObjectName(QStringLiteral("lnkSelezionaTutti"));
    lnkSelezionaTutti->setFlat(true);
    lnkDeselezionaTutti = new QPushButton(QStringLiteral("Deseleziona tutti"), scheda);
    lnkDeselezionaTutti->setObjectName(QStringLiteral("lnkDeselezionaTutti"));
    lnkDeselezionaTutti->setFlat(true);
    g->addWidget(lswClienti, 0, 0, 1, 3);
    g->addWidget(lnkSelezionaTutti, 1, 0);
    g->addWidget(lnkDeselezionaTutti, 1, 1);
    g->setColumnStretch(2, 1);
    // Hidden until SchedaAzzera has loaded the rows, which is where they are shown.
    lswClienti->hide();
    lnkSelezionaTutti->hide();
    lnkDeselezionaTutti->hide();

    // itemChanged is also emitted when code alters an item, not only on a click, hence the
    // m_caricamento test in Spunta.
    connect(lswClienti, &QTreeWidget::itemChanged, this, &frmClientiSelezionati2::Spunta);
    // SpuntaTutti writes to the database and may throw, and Qt does not support exceptions leaving
    // a slot.
    connect(lnkSelezionaTutti, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { SpuntaTutti(true); }); });
    connect(lnkDeselezionaTutti, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { SpuntaTutti(false); }); });

    CreaFrame();
}

frmClientiSelezionati2::~frmClientiSelezionati2() = default;

// Widths are in average characters of the window's font, so they follow its size. Column 3 gets
// none here; SchedaAzzera fits it to its contents.
void frmClientiSelezionati2::InizializzaInput(DatiScheda &)
{
    const QFontMetrics m = fontMetrics();
    lswClienti->setColumnWidth(0, m.averageCharWidth() * 4);
    lswClienti->setColumnWidth(1, m.averageCharWidth() * 9);
    lswClienti->setColumnWidth(2, m.averageCharWidth() * 40);
    lswClienti->headerItem()->setTextAlignment(1, Qt::AlignCenter);
}

QString frmClientiSelezionati2::TestoIntestazione() const
{
    return QStringLiteral("Numero clienti selezionati: ") + QString::number(m_selezionati);
}

void frmClientiSelezionati2::SchedaAzzera(DatiScheda &, QString &cIntestazione)
{
    frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, caricamento elenco in corso..."), false, 2);
    // Lets the waiting message be painted before the loading keeps this thread busy.
    QCoreApplication::processEvents();
    // Must be set before the first item is made: the items are created inside the tree, so each
    // setText and setCheckState below emits itemChanged.
    m_caricamento = true;
    lswClienti->clear();
    try {
        for (const SelezioneClienti::Riga &r : ArchivioAzienda().Righe()) {
            auto *riga = new QTreeWidgetItem(lswClienti);
            riga->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            riga->setText(1, r.cCodice);
            riga->setTextAlignment(1, Qt::AlignCenter);
            riga->setText(2, r.cRagioneSociale);
            riga->setText(3, r.cPartitaIva);
            // The customer's id travels with the row; Spunta reads it back from this same column
            // and role.
            riga->setData(0, Qt::UserRole, r.nIDRubrica);
            riga->setCheckState(0, r.lFlag ? Qt::Checked : Qt::Unchecked);
        }
    } catch (...) {
        // Without this reset a failed load would leave the flag on, and Spunta would ignore every
        // later click.
        m_caricamento = false;
        frmAttesa::Scarica();
        throw;
    }
    m_caricamento = false;
    lswClienti->resizeColumnToContents(1);
    lswClienti->resizeColumnToContents(3);
    lswClienti->show();
    lnkSelezionaTutti->show();
    lnkDeselezionaTutti->show();
    frmAttesa::Scarica();
    // Has to come before the heading is composed, since TestoIntestazione only prints the cached
    // m_selezionati.
    Conta();
    cIntestazione = TestoIntestazione();
}

void frmClientiSelezionati2::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    if (nTipo != tqFrame::Vista::SchedaInput || !Frame())
        return;
    Frame()->ButtonOK()->hide();
    Frame()->ButtonANNULLA()->setText(QStringLiteral("&Chiudi"));
    Intestazione();
}

// Ticks are stored as they are made, so closing leaves nothing to save.
void frmClientiSelezionati2::SchedaModificata(DatiScheda &, bool &lModificata)
{
    lModificata = false;
}

// The base class handles the event first. Activation can arrive before the frame exists or is
// initialised, and then no count is attempted.
bool frmClientiSelezionati2::event(QEvent *e)
{
    const bool esito = FinestraRecord::event(e);
    // Each time the window becomes active the counts are read again.
    if (e->type() == QEvent::WindowActivate && Frame() && Frame()->Inizializzato())
        tqSistema::SenzaEccezioni([this] { Conta(); });
    return esito;
}

void frmClientiSelezionati2::Conta()
{
    const SelezioneClienti::Archivio archivio = ArchivioAzienda();
    m_totale = archivio.Totale();
    m_selezionati = archivio.Selezionati();
    Intestazione();
}

void frmClientiSelezionati2::Intestazione()
{
    if (Frame())
        Frame()->Intestazione(TestoIntestazione());
}

// Adjusts the cached count by one instead of querying: with 5 ticked, clearing a box gives 4. The
// header and the host show the new number before the row is written.
void frmClientiSelezionati2::Spunta(QTreeWidgetItem *riga, int colonna)
{
    if (m_caricamento || colonna != 0 || !riga)
        return;
    const bool flag = riga->checkState(0) == Qt::Checked;
    m_selezionati += flag ? 1 : -1;
    Intestazione();
    if (OspiteSelezionati *ospite = ClientiSelezionatiOspite::Ospite())
        ospite->VisualizzaSelezionati(m_selezionati);
    tqSistema::SenzaEccezioni([&] { ArchivioAzienda().ImpostaFlag(riga->data(0, Qt::UserRole).toInt(), flag); });
}

void frmClientiSelezionati2::SpuntaTutti(bool lFlag)
{
    // Keeps Spunta out of the loop; otherwise 200 changed rows would mean 200 separate updates and
    // as many steps of the counter. One ImpostaTutti at the end does the writing.
    m_caricamento = true;
    for (int i = 0; i < lswClienti->topLevelItemCount(); ++i)
        lswClienti->topLevelItem(i)->setCheckState(0, lFlag ? Qt::Checked : Qt::Unchecked);
    m_caricamento = false;
    // m_totale is the figure from the last Conta, not a count of the rows in the tree.
    m_selezionati = lFlag ? m_totale : 0;
    Intestazione();
    if (OspiteSelezionati *ospite = ClientiSelezionatiOspite::Ospite())
        ospite->VisualizzaSelezionati(m_selezionati);
    ArchivioAzienda().ImpostaTutti(m_selezionati == m_totale);
}
