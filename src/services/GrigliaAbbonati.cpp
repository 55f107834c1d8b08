/*
 * Shows subscribers in a table view by reading them again for a new code or a new order; the rows
 * are not sorted in the view itself. Carica and a heading click both end in leggi, which empties
 * the model, queries through AbbonatiProgramma and turns each value into a text cell. The view
 * chosen at construction decides the headings, the columns that order and what is read.
 */
#include "services/GrigliaAbbonati.h"

#include "common/Errore.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"

#include <QDate>
#include <QHeaderView>
#include <QStandardItemModel>

namespace tg = tqGestioneTabelle;

GrigliaAbbonati::GrigliaAbbonati(AbbonatiProgramma::Vista vista, QWidget *parent) : QTableView(parent), m_vista(vista)
{
    setObjectName(QStringLiteral("grdInput1"));
    m_modello = new QStandardItemModel(0, int(AbbonatiProgramma::Colonne(vista).size()), this);
    m_modello->setHorizontalHeaderLabels(AbbonatiProgramma::Colonne(vista));
    setModel(m_modello);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    // The model has to be set before this: the header takes its sections from it, and section 1
    // must exist to be given a resize mode.
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GrigliaAbbonati::OrdinaPerColonna);
}

void GrigliaAbbonati::Carica(const QString &sigla)
{
    leggi(sigla, AbbonatiProgramma::OrdinePredefinito);
}

void GrigliaAbbonati::Svuota()
{
    m_modello->removeRows(0, m_modello->rowCount());
}

void GrigliaAbbonati::OrdinaPerColonna(int colonna)
{
    if (!AbbonatiProgramma::ColonnaOrdinabile(m_vista, colonna))
        return;
    // Without a provider set by ImpostaCodice, the empty code is passed on.
    leggi(m_codice ? m_codice() : QString(), colonna);
}

QStringList GrigliaAbbonati::TestiRiga(int riga) const
{
    QStringList testi;
    for (int c = 0; c < m_modello->columnCount(); ++c)
        testi << m_modello->index(riga, c).data().toString();
    return testi;
}

void GrigliaAbbonati::leggi(const QString &sigla, int colonnaOrdine)
{
    // Emptied before anything can fail, so a missing connection or a failed query does not leave
    // the former code's rows on show.
    Svuota();
    QList<QVariantList> righe;
    const auto connessione = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
    if (!connessione)
        return;
    try {
        righe = AbbonatiProgramma::Leggi(connessione, m_vista, sigla, colonnaOrdine);
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbExclamation, window()->windowTitle());
        return;
    }
    for (const QVariantList &riga : righe) {
        QList<QStandardItem *> celle;
        for (const QVariant &v : riga) {
            QString testo;
            if (v.metaType().id() == QMetaType::QDate)
                testo = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else if (!v.isNull())
                testo = tqGestioneStringhe::TestoDaValore(v);
            auto *cella = new QStandardItem(testo);
            // Alignment follows the type of each value, not its column: whole numbers go to the
            // right.
            if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int)
                cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            celle << cella;
        }
        m_modello->appendRow(celle);
    }
}
