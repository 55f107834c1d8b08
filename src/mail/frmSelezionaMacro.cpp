/*
 * Shows a small floating window that opens into a list of merge tags and puts the chosen one on
 * the clipboard, ready to be pasted into the document. It starts as a bare label; the mouse
 * passing over it calls Espandi, and inserting, asking for help, hiding or closing leads back
 * through Comprimi. The state is held in m_espansa, and m_scaricamento decides whether a close
 * request really closes the window or just shrinks it. Callers that want it gone must use Scarica.
 */
#include "mail/frmSelezionaMacro.h"

#include "common/tqSistema.h"
#include "framework/cDato.h"
#include "shell/ServiziShell.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString Didascalia = QStringLiteral("M A C R O");

// One row of the list: the description is UTF-16 so that it can hold accented letters, the tag
// plain Latin-1. Keeping both in one row keeps Voci and Macro aligned by index.
struct Voce
{
    const char16_t *testo;
    const char *macro;
};

// In the order of the list; the tags are those of the merge, the last two the body's markers.
const Voce Tabella[] = {
    {u"Selezionare la macro", ""},
    {u"Nominativo o Ragione sociale", "@001Nominativo"},
    {u"Indirizzo", "@002Indirizzo"},
    {u"Comune", "@003Comune"},
    {u"Partita iva", "@004PartitaIva"},
    {u"Telefono", "@005Telefono"},
    {u"E-mail", "@006Email"},
    {u"Provincia", "@007Provincia"},
    {u"Cap", "@008Cap"},
    {u"Fax", "@009Fax"},
    {u"Data odierna (gg/mm/aaaa)", "@011Oggi"},
    {u"Data odierna (es.: 1 marzo 2004)", "@012Oggi"},
    {u"Data odierna (es.: sabato 1 marzo 2004)", "@013Oggi"},
    {u"Data odierna (mese e anno)", "@014MeseAnno"},
    {u"Data odierna (anno)", "@015Anno"},
    {u"Elenco completo fatture emesse", "@101ElencoFatture"},
    {u"Elenco completo incassi", "@102ElencoIncassi"},
    {u"Elenco completo fatture con relativi incassi", "@103ElencoFattureIncassi"},
    {u"Estratto conto completo", "@104EstrattoConto"},
    {u"Saldo attuale del cliente", "@105Saldo"},
    {u"Elenco fatture non ancora saldate", "@106ElencoFattureNonSaldate"},
    {u"Elenco fatture pro-forma aperte (con importi da fatturare)", "@201ElencoFattureProForma"},
    {u"Totale fatture pro-forma aperte (con importi da fatturare)", "@202TotaleFattureProFormaAperte"},
    {u"Obbligatorio da inserire a inizio documento", "[@INIZIODOCUMENTO]"},
    {u"Obbligatorio da inserire a fine documento", "[@FINEDOCUMENTO]"},
};

QPushButton *Pulsante(QWidget *padre, const char *nome, const QString &testo)
{
    auto *p = new QPushButton(testo, padre);
    p->setObjectName(QString::fromLatin1(nome));
    p->setAutoDefault(false);
    return p;
}

} // namespace

// Built from the table at the first call and kept; position n here matches position n of Macro.
// Entry 0 is the prompt and has no tag.
const QStringList &frmSelezionaMacro::Voci()
{
    static const QStringList voci = [] {
        QStringList v;
        for (const Voce &t : Tabella)
            v << QString::fromUtf16(t.testo);
        return v;
    }();
    return voci;
}

const QStringList &frmSelezionaMacro::Macro()
{
    static const QStringList macro = [] {
        QStringList m;
        for (const Voce &t : Tabella)
            m << QString::fromLatin1(t.macro);
        return m;
    }();
    return macro;
}

// Enlarges the compact window by 2.8 and 1.9 and shifts it left or up when it would leave the
// screen. A window of 160 x 40 at x 1800 on a screen 1920 wide becomes 448 x 76; as 1800 + 448
// passes 1920, x becomes 1472.
QRect frmSelezionaMacro::GeometriaEspansa(const QRect &compressa, const QRect &schermo)
{
    const int larghezza = int(std::lround(compressa.width() * 2.8));
    const int altezza = int(std::lround(compressa.height() * 1.9));
    int x = std::max(compressa.x(), schermo.left());
    int y = std::max(compressa.y(), schermo.top());
    if (x + larghezza > schermo.left() + schermo.width())
        x = schermo.left() + schermo.width() - larghezza;
    if (y + altezza > schermo.top() + schermo.height())
        y = schermo.top() + schermo.height() - altezza;
    return QRect(x, y, larghezza, altezza);
}

frmSelezionaMacro::frmSelezionaMacro(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSelezionaMacro"));
    setWindowTitle(Didascalia);
    // Showing the window must not take the keyboard focus from the document being written.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette bianco = palette();
    bianco.setColor(QPalette::Window, Qt::white);
    setPalette(bianco);
    // Without tracking, Qt reports mouse moves only while a button is held, and passing over the
    // window would not be noticed; the label needs its own setting.
    setMouseTracking(true);

    lblSeleziona = new QLabel(QStringLiteral("Seleziona la macro"), this);
    lblSeleziona->setObjectName(QStringLiteral("lblSeleziona"));
    lblSeleziona->setAlignment(Qt::AlignCenter);
    lblSeleziona->setMouseTracking(true);
    cmbMacro = new QComboBox(this);
    cmbMacro->setObjectName(QStringLiteral("cmbMacro"));
    cmbMacro->addItems(Voci());
    cmdGuida = Pulsante(this, "cmdGuida", QStringLiteral("&Guida"));
    cmdInserisci = Pulsante(this, "cmdInserisci", QStringLiteral("&Inserisci macro"));
    cmdNascondi = Pulsante(this, "cmdNascondi", QStringLiteral("&Nascondi"));

    auto *pulsanti = new QHBoxLayout;
    pulsanti->setSpacing(4);
    pulsanti->addWidget(cmdGuida);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdInserisci);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdNascondi);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(4);
    l->addWidget(lblSeleziona);
    l->addWidget(cmbMacro);
    l->addLayout(pulsanti);

    m_dato = new cDato(this);
    m_dato->ControlloAssociato(cmbMacro);
    m_dato->Etichetta(QStringLiteral("Elenco macro"));

    cmbMacro->setCurrentIndex(0);
    cmdInserisci->setEnabled(false);
    cmbMacro->hide();
    cmdGuida->hide();
    cmdInserisci->hide();
    cmdNascondi->hide();

    const QSize etichetta = lblSeleziona->sizeHint();
    // The compact size follows the label with a margin of 24, but never falls below 160 x 40.
    m_compressa = QSize(std::max(etichetta.width() + 24, 160), std::max(etichetta.height() + 24, 40));
    setFixedSize(m_compressa);
    // At the screen's top-left corner, above every other window.
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().topLeft());

    // Both the label and the window are watched, because the label receives the mouse over its own
    // area and the window only over the margins around it.
    lblSeleziona->installEventFilter(this);
    installEventFilter(this);
    // Entry 0 is the prompt, so the button works only from entry 1 on. The return to 0 in Comprimi
    // disables it again through this same connection.
    connect(cmbMacro, &QComboBox::currentIndexChanged, this,
            [this](int n) { cmdInserisci->setEnabled(n > 0 && n < int(Macro().size())); });
    connect(cmdInserisci, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { InserisciMacro(); }); });
    connect(cmdNascondi, &QPushButton::clicked, this, &frmSelezionaMacro::Comprimi);
    connect(cmdGuida, &QPushButton::clicked, this, [this] { tqSistema::SenzaEccezioni([this] { Guida(); }); });
}

frmSelezionaMacro::~frmSelezionaMacro() = default;

void frmSelezionaMacro::Espandi()
{
    // Mouse events keep arriving while the window is open, so the flag makes repeated calls
    // harmless and is set before any widget changes.
    if (m_espansa)
        return;
    m_espansa = true;
    lblSeleziona->hide();
    cmbMacro->show();
    cmdGuida->show();
    cmdInserisci->show();
    cmdNascondi->show();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->availableGeometry() : QRect(QPoint(0, 0), QSize(1024, 768));
    // Computed from the compact size, not the current one, so repeated openings do not grow the
    // window. Comprimi leaves the position alone, so a window moved to fit the screen stays there.
    const QRect g = GeometriaEspansa(QRect(pos(), m_compressa), area);
    setFixedSize(g.size());
    move(g.topLeft());
}

void frmSelezionaMacro::Comprimi()
{
    cmbMacro->setCurrentIndex(0);
    m_espansa = false;
    cmbMacro->hide();
    cmdGuida->hide();
    cmdInserisci->hide();
    cmdNascondi->hide();
    lblSeleziona->show();
    setFixedSize(m_compressa);
}

void frmSelezionaMacro::Scarica()
{
    // Must be set before close(), because closeEvent reads it to tell this call from the user's
    // own closing.
    m_scaricamento = true;
    close();
}

// Opens the window on the first mouse event over it and still passes the event on, so normal
// handling is not held up.
bool frmSelezionaMacro::eventFilter(QObject *o, QEvent *e)
{
    if ((o == this || o == lblSeleziona) && !m_espansa &&
        (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter))
        Espandi();
    return QWidget::eventFilter(o, e);
}

void frmSelezionaMacro::closeEvent(QCloseEvent *e)
{
    // Shrinks in either case; without Scarica the event is then ignored and the window stays on
    // screen as the compact label.
    Comprimi();
    if (m_scaricamento)
        e->accept();
    else
        e->ignore();
}

void frmSelezionaMacro::InserisciMacro()
{
    const int n = cmbMacro->currentIndex();
    if (n <= 0 || n >= int(Macro().size()))
        return;
    QClipboard *appunti = QGuiApplication::clipboard();
    appunti->clear();
    // The clipboard is filled before the question because the question reads the tag back from it.
    // For entry 4 it holds "@004PartitaIva" plus a blank, which separates the tag from the text
    // that follows and is trimmed in the question.
    appunti->setText(Macro().at(n) + QLatin1Char(' '));
    const QString domanda = QStringLiteral("Sei sicuro di voler inserire la macro ") + Voci().at(n) +
                            QStringLiteral(" (") + appunti->text().trimmed() + QStringLiteral(")?");
    if (tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion, Didascalia) == tqSistema::vbYes)
        tqSistema::Messaggio(QStringLiteral("La macro è negli appunti: incollarla nel documento con Ctrl+V."),
                             tqSistema::vbInformation, Didascalia);
    Comprimi();
}

void frmSelezionaMacro::Guida()
{
    // The help is a replaceable function that may be unset; then the button just shrinks the
    // window.
    if (const auto &guida = MainModulo::Servizi().MostraGuida)
        guida();
    Comprimi();
}
