/*
 * Keeps a menu tree as a flat list of records and mirrors each record into a Qt action. Indices
 * start at 1 in order of insertion, and 0 as a parent means the bar itself. AggiungiVoce appends
 * the record and builds its action, menuDi turns a parent into a submenu when needed, and aggiorna
 * copies the record's state to the action. The setters change the record first and then refresh,
 * so the record, not the widget, is what the getters answer from.
 */
#include "platform/cBarraMenu.h"

#include "common/Errore.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QRegularExpression>

cBarraMenu::cBarraMenu(QObject *parent) : QObject(parent) {}

cBarraMenu::~cBarraMenu()
{
    // A bar of our own (no window tied) goes with the object.
    if (m_barra && !m_barra->parent())
        delete m_barra.data();
}

void cBarraMenu::CollegaFinestra(QMainWindow *finestra)
{
    // To be called before the first AggiungiVoce: items already added stay on the bar they were
    // built in.
    m_barra = finestra->menuBar();
}

cBarraMenu::Voce &cBarraMenu::voce(int indice)
{
    // With 3 items, 1 to 3 pass; 0 and 4 throw. Accessors by index all come through here.
    if (indice < 1 || indice > int(m_voci.size()))
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo"),
                     QStringLiteral("cBarraMenu"));
    return m_voci[size_t(indice - 1)];
}

const cBarraMenu::Voce &cBarraMenu::voce(int indice) const
{
    return const_cast<cBarraMenu *>(this)->voce(indice);
}

QString cBarraMenu::TestoVisualizzato(const QString &testo)
{
    // Two or more spaces before the key are needed: "Stampa  F5" becomes "Stampa", a tab and "F5",
    // which Qt shows in the shortcut column, while "Stampa F5" stays as it is.
    static const QRegularExpression tasto(QStringLiteral("^(.*\\S) {2,}(F\\d{1,2})$"));
    const QRegularExpressionMatch m = tasto.match(testo);
    if (m.hasMatch())
        return m.captured(1) + QLatin1Char('\t') + m.captured(2);
    return testo;
}

// The menu of an item, made when its first child arrives: the item's plain
// action in its parent's menu is replaced by the menu's own action.
QMenu *cBarraMenu::menuDi(int indice)
{
    Voce &v = voce(indice);
    if (v.menu)
        return v.menu;
    // The recursion ends because top-level items get their menu in AggiungiVoce and a parent's
    // index is lower than its child's.
    QMenu *genitore = menuDi(v.padre);
    auto *menu = new QMenu(genitore);
    // Inserted before the old action and only then is that one deleted, so the item keeps its
    // place among its siblings.
    genitore->insertAction(v.azione, menu->menuAction());
    delete v.azione.data();
    v.menu = menu;
    v.azione = menu->menuAction();
    aggiorna(indice);
    return menu;
}

int cBarraMenu::AggiungiVoce(const QString &testo, const QString &aiuto, qint32 codice, int padre, int icona,
                             bool selezionata, bool abilitata, const QString &chiave)
{
    // Checked before the new record is appended, so an item can't be its own parent: with 3 items,
    // 4 throws.
    if (padre < 0 || padre > int(m_voci.size()))
        throw Errore(CodiciErrore::IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo"),
                     QStringLiteral("cBarraMenu.AggiungiVoce"));
    if (!m_barra)
        m_barra = new QMenuBar();

    Voce v;
    v.testo = testo;
    v.aiuto = aiuto;
    v.codice = codice;
    v.padre = padre;
    v.icona = icona;
    v.selezionata = selezionata;
    v.abilitata = abilitata;
    // Decided once, here: a later change of text doesn't turn an item into a separator or back.
    v.separatore = testo.startsWith(QLatin1Char('-'));
    v.chiave = v.separatore ? QString() : chiave;
    m_voci.push_back(v);
    const int indice = int(m_voci.size());

    if (padre == 0) {
        auto *menu = new QMenu(m_barra);
        m_barra->addMenu(menu);
        m_voci.back().menu = menu;
        m_voci.back().azione = menu->menuAction();
    } else {
        QMenu *genitore = menuDi(padre);
        auto *azione = new QAction(genitore);
        if (m_voci.back().separatore)
            azione->setSeparator(true);
        else
            connect(azione, &QAction::triggered, this, [this, indice] {
                // The mark follows the program, not the click.
                aggiorna(indice);
                emit Click(indice);
            });
        genitore->addAction(azione);
        m_voci.back().azione = azione;
    }
    if (!m_voci.back().chiave.isEmpty())
        m_voci.back().azione->setObjectName(m_voci.back().chiave);
    aggiorna(indice);
    return indice;
}

void cBarraMenu::aggiorna(int indice)
{
    const Voce &v = voce(indice);
    QAction *a = v.azione;
    if (!a)
        return;
    if (v.separatore) {
        // Drops the leading dash: "-Stampe" gives "Stampe", a lone "-" gives an empty text.
        a->setText(v.testo.mid(1));
        a->setVisible(v.visibile);
        return;
    }
    const QString mostrato = TestoVisualizzato(v.testo);
    if (v.menu)
        v.menu->setTitle(mostrato);
    a->setText(mostrato);
    a->setStatusTip(v.aiuto);
    // Without a help text the tip is the label less its mnemonic marks: "&Apri" gives "Apri".
    a->setToolTip(v.aiuto.isEmpty() ? QString(mostrato).remove(QLatin1Char('&')) : v.aiuto);
    if (v.icona >= 0 && v.icona < m_immagini.size()) {
        a->setIcon(m_immagini.at(v.icona));
        if (v.menu)
            v.menu->setIcon(m_immagini.at(v.icona));
    } else {
        a->setIcon(QIcon());
    }
    a->setEnabled(v.abilitata);
    // An empty text hides the item, though VisibileVoce still answers with the stored flag.
    a->setVisible(v.visibile && !v.testo.isEmpty());
    if (!v.menu) {
        // Checkable only while selected, so an unselected item doesn't gain a mark when clicked.
        a->setCheckable(v.selezionata);
        a->setChecked(v.selezionata);
    }
}

int cBarraMenu::IndiceDaChiave(const QString &chiave) const
{
    // Separators are stored with an empty key, so an empty search must not match them.
    if (chiave.isEmpty())
        return 0;
    for (size_t i = 0; i < m_voci.size(); ++i)
        if (m_voci[i].chiave == chiave)
            return int(i) + 1;
    return 0;
}

QString cBarraMenu::ChiaveDaIndice(int indice) const
{
    return voce(indice).chiave;
}

qint32 cBarraMenu::CodiceVoce(int indice) const
{
    return voce(indice).codice;
}

void cBarraMenu::CodiceVoce(int indice, qint32 codice)
{
    // No refresh: the code isn't shown by the action.
    voce(indice).codice = codice;
}

bool cBarraMenu::AbilitataVoce(int indice) const
{
    return voce(indice).abilitata;
}

void cBarraMenu::AbilitataVoce(int indice, bool abilitata)
{
    voce(indice).abilitata = abilitata;
    aggiorna(indice);
}

bool cBarraMenu::VisibileVoce(int indice) const
{
    return voce(indice).visibile;
}

void cBarraMenu::VisibileVoce(int indice, bool visibile)
{
    voce(indice).visibile = visibile;
    aggiorna(indice);
}

bool cBarraMenu::SelezionataVoce(int indice) const
{
    return voce(indice).selezionata;
}

void cBarraMenu::SelezionataVoce(int indice, bool selezionata)
{
    voce(indice).selezionata = selezionata;
    aggiorna(indice);
}

QString cBarraMenu::TestoVoceMenu(int indice) const
{
    return voce(indice).testo;
}

void cBarraMenu::TestoVoceMenu(int indice, const QString &testo)
{
    voce(indice).testo = testo;
    aggiorna(indice);
}

QString cBarraMenu::AiutoVoce(int indice) const
{
    return voce(indice).aiuto;
}

int cBarraMenu::PadreVoce(int indice) const
{
    return voce(indice).padre;
}

int cBarraMenu::IconaVoce(int indice) const
{
    return voce(indice).icona;
}

bool cBarraMenu::SeparatoreVoce(int indice) const
{
    return voce(indice).separatore;
}

QAction *cBarraMenu::Azione(int indice) const
{
    // Not to be kept across AggiungiVoce: the first child added under an item replaces its action.
    return voce(indice).azione;
}

QMenu *cBarraMenu::SottoMenu(int indice) const
{
    return voce(indice).menu;
}

void cBarraMenu::MostraMenu(const QPoint &punto, int padre)
{
    // An item without children has no menu and shows nothing; 0 is no item here and throws.
    if (QMenu *m = SottoMenu(padre))
        m->popup(punto);
}
