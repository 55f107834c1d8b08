/*
 * Runs the main window: menu, toolbar, search box, desktop area, status bar, recent companies and
 * saved position. Menu entries, toolbar buttons and the company label are turned into text keys
 * that go through eseguiChiave to the dispatcher, with errors shown at that point. The constructor
 * builds the parts in an order that matters, since pictures must be unpacked before the desktop
 * loads them and the menu must exist before rights or recent entries are applied. User rights and
 * the presence of an open company together decide what is enabled. At the end of the file,
 * EseguiElenco opens lookup lists on behalf of input fields.
 */
#include "shell/frmMain.h"

#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/OrdineFinestre.h"
#include "common/Percorsi.h"
#include "common/PosizioneFinestre.h"
#include "common/Twip.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/tqMinimize.h"
#include "platform/GuardiaEventi.h"
#include "platform/PannelliStato.h"
#include "shell/AbilitazioneMenu.h"
#include "shell/Dispatcher.h"
#include "shell/DisposizioneDesktop.h"
#include "shell/Edizione.h"
#include "shell/ElenchiF4.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "shell/VociMenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Does not own the window. The pointer turns null by itself when the window is destroyed, so
// Istanza() gives null before the first window and after the last one.
QPointer<frmMain> g_istanza;

// Errors that reach a handler of the window are shown, never passed on: the number above the description.
const GuardiaEventi::Modo ModoGestori{QStringLiteral("Errore"), true, std::nullopt};

// Width and height use separate resolutions. At 96 dpi 1500 twips give 100 pixels, and inTwips
// turns those 100 pixels back into 1500.
int inPixel(const QWidget *w, int twips, bool verticale)
{
    return Twip::InPixel(twips, verticale ? Twip::DpiY(w) : Twip::DpiX(w));
}

int inTwips(const QWidget *w, int pixel, bool verticale)
{
    return Twip::InTwip(pixel, verticale ? Twip::DpiY(w) : Twip::DpiX(w));
}

// Just looks like a link: the caller must install the event filter, and the name decides which
// address a click opens.
QLabel *etichettaCollegamento(const QString &nome, const QString &testo, QWidget *genitore)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

frmMain *frmMain::Istanza()
{
    return g_istanza.data();
}

// The names are used both inside the archive and in the temporary folder, where costruisciDesktop
// and frmAbout look for them, so a name changed here must change there too.
QStringList frmMain::ImmaginiArchivio()
{
    return {QStringLiteral("working.gif"), QStringLiteral("SfondoAbout.bmp"), QStringLiteral("SfondoProgrammi.gif"),
            QStringLiteral("SfondoDesktop.gif")};
}

// Each picture has its own try block, so one that fails does not stop the following ones. A
// missing archive is accepted and leaves the folder as it was.
void frmMain::EstraiImmagini(const QString &archivio, const QString &cartella)
{
    if (!QFile::exists(archivio))
        return;
    for (const QString &nome : ImmaginiArchivio()) {
        try {
            tqSistema::EstraiZip(cartella, archivio, nome);
        } catch (const Errore &) {
            // A picture that cannot be unpacked is simply missing.
        }
    }
}

frmMain::frmMain(QWidget *parent) : QMainWindow(parent), barMenu(this)
{
    setObjectName(QStringLiteral("frmMain"));
    g_istanza = this;
    VociMenu::PreparaTemaIcone();

    // 1. Pictures of the program's archive into the temporary folder.
    QString cartellaProgramma = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma);
    // applicationDirPath() has no trailing slash, while the code below joins the file name
    // directly, so the slash is added here.
    if (cartellaProgramma.isEmpty())
        cartellaProgramma = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    try {
        // Must come before costruisciDesktop, which reads these pictures from the same temporary
        // folder.
        EstraiImmagini(cartellaProgramma + Edizione::NomeProgramma + QStringLiteral(".dll"),
                       tqVersioni::CartellaTemp());
    } catch (const Errore &) {
    }

    // 3. Caption.
    setWindowTitle(Edizione::TitoloFinestra());
    setWindowIcon(QIcon::fromTheme(QStringLiteral("x-office-address-book")));

    // 5. The recent-companies list of the program's key.
    MRUList.CaricaDaRegistro(Impostazioni::ChiaveProgramma);
    // Four positions are used, matching the menu keys MRUList1 to MRUList4 that DisplayMRUList
    // builds from the position number.
    MRUList.MassimoVoci(4);

    // 6.-9. Menu, toolbar, bands.
    costruisciMenu();
    costruisciToolbar();
    costruisciDesktop();
    costruisciBarraStato();

    // 10. Recent companies; the first is not marked until a company opens.
    DisplayMRUList();
    // Has to follow DisplayMRUList, which marks the first entry whenever it is present.
    SelezionataVoce(QStringLiteral("MRUList1"), false);

    // The window registered before is kept so that the destructor can put it back.
    m_principalePrecedente = ServiziAzienda::RegistraFinestraPrincipale(this);
    mDittaInLinea::AggiornaBarraStato();
    // The first size, inside the free area of the screen (a small screen
    // takes the whole of it); the user's own place comes later from the settings.
    const QSize massima = PosizioneFinestre::DimensioneMassima(this);
    // On a free area of 1024 x 700 the window takes 1024 x 700; on 1920 x 1040 it keeps 1100 x
    // 720.
    resize(massima.isValid() ? QSize(1100, 720).boundedTo(massima) : QSize(1100, 720));
    PosizioneFinestre::Colloca(this);
}

// The earlier main window is restored just when this one is still the registered one, so a window
// registered later is not pushed out. The status bar is deregistered because it is a child and is
// about to be deleted.
frmMain::~frmMain()
{
    if (&ServiziAzienda::Principale() == this)
        ServiziAzienda::RegistraFinestraPrincipale(m_principalePrecedente);
    PannelliStato::RegistraBarra(nullptr);
}

void frmMain::costruisciMenu()
{
    barMenu.ImageListMenu(VociMenu::ImmaginiMenu());
    barMenu.CollegaFinestra(this);
    menuBar()->setObjectName(QStringLiteral("ToolbarMenu"));
    for (const VociMenu::Voce &v : VociMenu::AlberoMenu()) {
        // The parent is found by key among the entries already added, so AlberoMenu must list a
        // parent before its children. An empty parent key means a top-level entry, index 0.
        const int padre = v.padre.isEmpty() ? 0 : barMenu.IndiceDaChiave(v.padre);
        barMenu.AggiungiVoce(v.testo, v.aiuto, v.codice, padre, v.icona, false, v.abilitata, v.chiave);
    }
    // The key named in the help item's caption.
    if (QAction *guida = barMenu.Azione(barMenu.IndiceDaChiave(QStringLiteral("Guida"))))
        guida->setShortcut(QKeySequence(Qt::Key_F1));
    connect(&barMenu, &cBarraMenu::Click, this, &frmMain::barMenu_Click);

    // The quick-search box (band "Ricerca"), beside the menus.
    m_picRicerca = new QWidget(this);
    m_picRicerca->setObjectName(QStringLiteral("picRicerca"));
    // The frame can hold the focus itself, which gives Esc in the search box and clicks on the
    // toolbar a place to move it to.
    m_picRicerca->setFocusPolicy(Qt::StrongFocus);
    auto *riga = new QHBoxLayout(m_picRicerca);
    riga->setContentsMargins(4, 1, 4, 1);
    riga->setSpacing(2);
    m_txtRicerca = new QLineEdit(m_picRicerca);
    m_txtRicerca->setObjectName(QStringLiteral("txtRicerca"));
    m_txtRicerca->setPlaceholderText(QStringLiteral("Cerca..."));
    m_txtRicerca->setClearButtonEnabled(true);
    m_txtRicerca->setFixedWidth(200);
    auto *imgRicerca = new QToolButton(m_picRicerca);
    imgRicerca->setObjectName(QStringLiteral("imgRicerca"));
    imgRicerca->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    imgRicerca->setAutoRaise(true);
    imgRicerca->setToolTip(QStringLiteral("Cerca nel menu"));
    riga->addWidget(m_txtRicerca);
    riga->addWidget(imgRicerca);
    // Shared by Enter and the magnifier button. The text is read when the search starts, not when
    // the connection is made.
    const auto cerca = [this] {
        GuardiaEventi::Esegui([this] { MainModulo::Servizi().CercaMenu(m_txtRicerca->text()); }, ModoGestori);
    };
    // Esc leaves the box (the typed text stays) for the box's frame.
    m_txtRicerca->installEventFilter(this);
    connect(m_txtRicerca, &QLineEdit::returnPressed, this, cerca);
    connect(imgRicerca, &QToolButton::clicked, this, cerca);
    menuBar()->setCornerWidget(m_picRicerca, Qt::TopRightCorner);
}

void frmMain::costruisciToolbar()
{
    const QList<QIcon> immagini = VociMenu::ImmaginiToolbar();
    m_toolbar = new QToolBar(QStringLiteral("ToolbarFile"), this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar0"));
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const VociMenu::Pulsante &p : VociMenu::PulsantiToolbar()) {
        // An empty key in the table stands for a separator.
        if (p.chiave.isEmpty()) {
            m_toolbar->addSeparator();
            continue;
        }
        // value() gives an empty icon for an index outside the list, where at() would not tolerate
        // it.
        QAction *a = m_toolbar->addAction(immagini.value(p.immagine), QString());
        a->setObjectName(p.chiave);
        // PulsanteToolbar and ApplicaDirittiUtente find the button again through this data; a
        // separator has none and reads as an empty key.
        a->setData(p.chiave);
        a->setToolTip(p.descrizione);
        a->setStatusTip(p.descrizione);
        // The slot runs long after the loop has ended, so it keeps its own copy of the key.
        const QString chiave = p.chiave;
        connect(a, &QAction::triggered, this, [this, chiave] {
            // The focus leaves whatever field had it before the command starts.
            m_picRicerca->setFocus();
            eseguiChiave(chiave);
        });
    }
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    // The logo band, on the toolbar's row, at its right end.
    m_barraLogo = new QToolBar(QStringLiteral("picBar"), this);
    m_barraLogo->setObjectName(QStringLiteral("picBar"));
    m_barraLogo->setMovable(false);
    m_barraLogo->setFloatable(false);
    auto *picTest = new QWidget(m_barraLogo);
    picTest->setObjectName(QStringLiteral("picTest"));
    auto *riga = new QHBoxLayout(picTest);
    riga->setContentsMargins(8, 0, 12, 0);
    riga->addStretch(1);
    auto *logo = new QLabel(picTest);
    logo->setObjectName(QStringLiteral("imgLogo0"));
    logo->setTextFormat(Qt::RichText);
    logo->setText(QStringLiteral("<span style=\"font-size:20pt; font-weight:700; font-style:italic; color:#1f3a73;\">"
                                 "Velmorasti</span>"));
    logo->setCursor(Qt::PointingHandCursor);
    logo->setToolTip(Edizione::SitoProduttore);
    logo->installEventFilter(this);
    riga->addWidget(logo);
    m_barraLogo->addWidget(picTest);
    // The expanding width together with the stretch in front of the label pushes the logo to the
    // right end of the row.
    picTest->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addToolBar(Qt::TopToolBarArea, m_barraLogo);
}

// Creates the pieces of the desktop without placing them: they have no common layout, and
// disponiDesktop computes their positions from their sizes. The adjustSize() calls matter for that
// reason, since the sizes they set feed the computation.
void frmMain::costruisciDesktop()
{
    m_desktop = new QWidget(this);
    m_desktop->setObjectName(QStringLiteral("Desktop"));
    m_desktop->setAutoFillBackground(true);
    QPalette pal = m_desktop->palette();
    pal.setColor(QPalette::Window, ColoreSfondo());
    m_desktop->setPalette(pal);
    m_desktop->installEventFilter(this);
    // Without tracking, moves arrive just while a button is held, and eventFilter could not remove
    // the company label's underline when the pointer wanders over the desktop.
    m_desktop->setMouseTracking(true);
    setCentralWidget(m_desktop);
    // The tiles of the minimised windows lie on the desktop, above the status bar.
    tqMinimize::RegistraAreaIcone(m_desktop);

    const QString temp = tqVersioni::CartellaTemp();
    m_imgDesktop = new QLabel(m_desktop);
    m_imgDesktop->setObjectName(QStringLiteral("imgDesktop"));
    // A picture that was not unpacked gives a null pixmap, and the label simply shows nothing.
    m_imgDesktop->setPixmap(QPixmap(temp + QStringLiteral("SfondoDesktop.gif")));
    m_imgDesktop->adjustSize();

    m_logoDesktop = new QLabel(m_desktop);
    m_logoDesktop->setObjectName(QStringLiteral("LogoDesktop"));
    if (QFile::exists(temp + QStringLiteral("SfondoProgrammi.gif")))
        m_logoDesktop->setPixmap(QPixmap(temp + QStringLiteral("SfondoProgrammi.gif")));
    m_logoDesktop->adjustSize();

    // The product panel.
    // Its frame keeps clear of the window's right edge.
    m_imgDesktop2 = new QWidget(m_desktop);
    m_imgDesktop2->setObjectName(QStringLiteral("imgDesktop2"));
    auto *margine = new QHBoxLayout(m_imgDesktop2);
    margine->setContentsMargins(0, 0, 14, 0);
    auto *riquadro = new QWidget(m_imgDesktop2);
    riquadro->setObjectName(QStringLiteral("riquadroProdotto"));
    riquadro->setAttribute(Qt::WA_StyledBackground);
    riquadro->setStyleSheet(QStringLiteral(
        "#riquadroProdotto { background: rgba(255,255,255,150); border: 1px solid #9fb0d0; border-radius: 8px; }"
        "QLabel { color: #1f3a73; background: transparent; }"));
    margine->addWidget(riquadro);
    auto *pannello = new QHBoxLayout(riquadro);
    pannello->setContentsMargins(14, 10, 14, 10);
    // The labels are created on m_imgDesktop2, but the layouts move them under riquadroProdotto,
    // and that is how its style sheet's QLabel rule reaches them.
    auto *logo = new QLabel(m_imgDesktop2);
    logo->setObjectName(QStringLiteral("imgLogo1"));
    logo->setPixmap(QIcon::fromTheme(QStringLiteral("x-office-address-book")).pixmap(48, 48));
    logo->setCursor(Qt::PointingHandCursor);
    logo->installEventFilter(this);
    pannello->addWidget(logo, 0, Qt::AlignTop);
    auto *colonna = new QVBoxLayout;
    colonna->setSpacing(1);
    auto *nome = new QLabel(Edizione::NomeProgramma, m_imgDesktop2);
    nome->setObjectName(QStringLiteral("etcNomeProgramma"));
    QFont fn = nome->font();
    fn.setPointSize(18);
    fn.setBold(true);
    fn.setItalic(true);
    nome->setFont(fn);
    auto *edizione = new QLabel(Edizione::NomeEdizione, m_imgDesktop2);
    edizione->setObjectName(QStringLiteral("etcDescrizione"));
    QFont fe = edizione->font();
    fe.setBold(true);
    edizione->setFont(fe);
    // eventFilter goes by these two names: etcTespola2 opens the site, etcTespola3 writes to the
    // assistance address.
    auto *sito = etichettaCollegamento(QStringLiteral("etcTespola2"), Edizione::SitoProduttore, m_imgDesktop2);
    auto *posta = etichettaCollegamento(QStringLiteral("etcTespola3"), Edizione::PostaAssistenza, m_imgDesktop2);
    sito->installEventFilter(this);
    posta->installEventFilter(this);
    colonna->addWidget(nome);
    colonna->addWidget(edizione);
    colonna->addSpacing(4);
    colonna->addWidget(sito);
    colonna->addWidget(posta);
    pannello->addLayout(colonna);
    m_imgDesktop2->adjustSize();

    // The company in line.
    m_spazioInfo = new QLabel(m_desktop);
    m_spazioInfo->setObjectName(QStringLiteral("etcSpazioInfo"));
    m_spazioInfo->setTextFormat(Qt::PlainText);
    m_spazioInfo->setCursor(Qt::PointingHandCursor);
    QFont fs = m_spazioInfo->font();
    fs.setPointSize(15);
    fs.setBold(true);
    m_spazioInfo->setFont(fs);
    QPalette ps = m_spazioInfo->palette();
    ps.setColor(QPalette::WindowText, QColor(0x1f, 0x3a, 0x73));
    m_spazioInfo->setPalette(ps);
    // Needed for eventFilter to see moves over the label and underline it like a link.
    m_spazioInfo->setMouseTracking(true);
    m_spazioInfo->installEventFilter(this);
}

void frmMain::costruisciBarraStato()
{
    m_barStatus = new QStatusBar(this);
    m_barStatus->setObjectName(QStringLiteral("barStatus"));
    setStatusBar(m_barStatus);
    // Each panel takes its key as object name and starts hidden. The bar is registered after the
    // loop, when its panels exist.
    for (const QString &chiave : {PannelliStato::PannelloUtente, PannelliStato::PannelloAccesso}) {
        auto *p = new QLabel(m_barStatus);
        p->setObjectName(chiave);
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        p->setContentsMargins(6, 0, 6, 0);
        p->hide();
        m_barStatus->addPermanentWidget(p);
    }
    PannelliStato::RegistraBarra(m_barStatus);
}

// Places the desktop pieces. CalcolaDisposizioneDesktop works in twips measured from the top of
// the window's inner area, bands included, while child widgets need pixels measured from the
// desktop's own top, so sizes are converted on the way in and rectangles on the way out.
void frmMain::disponiDesktop()
{
    // Lets a call that comes before costruisciDesktop pass without effect.
    if (!m_desktop)
        return;
    // H: the bands above the desktop (menus, search, toolbar, logo).
    const int hPixel = m_desktop->geometry().top();
    const int H = inTwips(this, hPixel, true);
    const int larghezza = inTwips(this, m_desktop->width(), false);
    // The bands are added back to the desktop's height, so the total ends at the desktop's bottom
    // edge and leaves out the status bar.
    const int altezza = inTwips(this, m_desktop->height() + hPixel, true);
    const auto twips = [this](QSize s) {
        return QSize(inTwips(this, s.width(), false), inTwips(this, s.height(), true));
    };
    const DisposizioneDesktop d = CalcolaDisposizioneDesktop(
        larghezza, altezza, H, twips(m_imgDesktop->size()), twips(m_imgDesktop2->size()),
        inTwips(this, m_spazioInfo->sizeHint().height(), true), twips(m_logoDesktop->size()));
    // Twips of the inner area to pixels of the desktop, below the bands.
    const auto pixel = [this, hPixel](const QRect &r) {
        // At 96 dpi, with bands 80 pixels high, a top of 1500 twips is 100 pixels from the inner
        // edge and 20 pixels inside the desktop.
        return QRect(inPixel(this, r.left(), false), inPixel(this, r.top(), true) - hPixel,
                     inPixel(this, r.width(), false), inPixel(this, r.height(), true));
    };
    m_imgDesktop->setGeometry(pixel(d.imgDesktop));
    m_imgDesktop2->setGeometry(pixel(d.imgDesktop2));
    QRect info = pixel(d.etcSpazioInfo);
    // The height is taken again in pixels from the label itself, so rounding in the twips
    // conversion cannot cut the text.
    info.setHeight(m_spazioInfo->sizeHint().height());
    m_spazioInfo->setGeometry(info);
    m_logoDesktop->setGeometry(pixel(d.LogoDesktop));
    m_imgDesktop->show();
    m_imgDesktop2->show();
    m_spazioInfo->show();
    m_logoDesktop->show();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The desktop pieces have no layout to move them, so a new window size has to place them
    // again.
    disponiDesktop();
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    disponiDesktop();
}

// Gives null for a key without a button, and callers test for it. The key must not be empty,
// because separators have empty data and would match.
QAction *frmMain::PulsanteToolbar(const QString &chiave) const
{
    for (QAction *a : m_toolbar->actions())
        if (a->data().toString() == chiave)
            return a;
    return nullptr;
}

// The common way out for toolbar, menu and company label: a command that throws ends in an error
// message instead of passing the exception into Qt's event loop.
void frmMain::eseguiChiave(const QString &chiave)
{
    GuardiaEventi::Esegui([&chiave] { MainModulo::EseguiComando(chiave, 0); }, ModoGestori);
}

void frmMain::barMenu_Click(int ItemNumber)
{
    QString chiave;
    // The number is turned into its key first, so menu and toolbar reach the dispatcher in the
    // same way.
    GuardiaEventi::Esegui([&] { chiave = barMenu.ChiaveDaIndice(ItemNumber); }, ModoGestori);
    eseguiChiave(chiave);
}

// Applies the rule of each listed menu entry and toolbar button. Abilita tells whether a company
// is open, as the call in ApplicaDirittiUtente shows; a Key other than 0 changes nothing.
void frmMain::AttivaOpzione(int Key, bool Abilita)
{
    if (Key != 0)
        return;
    const bool account = MainModulo::Servizi().AccountAttivi();
    const auto diritto = [this](const QString &chiave) {
        return tqGestioneAccessoMenu::OpzioneAbilitata(barMenu.CodiceVoce(barMenu.IndiceDaChiave(chiave)));
    };
    for (const AbilitazioneMenu::Voce &v : AbilitazioneMenu::VociMenu()) {
        const int indice = barMenu.IndiceDaChiave(v.chiave);
        // The user's right is looked up just for the two rules that depend on it; for the others
        // false is passed in its place.
        const bool serveDiritto =
            v.regola == AbilitazioneMenu::Regola::DirittoEAzienda || v.regola == AbilitazioneMenu::Regola::SoloDiritto;
        barMenu.AbilitataVoce(
            indice, AbilitazioneMenu::Abilitata(v.regola, serveDiritto && diritto(v.chiave), Abilita, account));
    }
    // The listed buttons all follow the same rule, which needs both the right and an open company.
    for (const QString &chiave : AbilitazioneMenu::PulsantiToolbar())
        if (QAction *a = PulsanteToolbar(chiave))
            a->setEnabled(AbilitazioneMenu::Abilitata(AbilitazioneMenu::Regola::DirittoEAzienda, diritto(chiave),
                                                      Abilita, account));
}

// Works in three steps whose order matters. Rights are first written to the menu entries, the
// toolbar then copies the state of the entry with the same key, and AttivaOpzione finally narrows
// the result by the open company. Run earlier, that last step would be overwritten by the plain
// rights.
void frmMain::ApplicaDirittiUtente()
{
    // Menu indexes start at 1, because 0 means "not found" in the lookups by key.
    for (int i = 1; i <= barMenu.NumeroVociMenu(); ++i) {
        const qint32 codice = barMenu.CodiceVoce(i);
        const int posizione = VociMenu::PosizioneDiritti(codice);
        // Entries whose position is outside 1 to 254 are not governed by rights and keep their
        // state: 254 is handled, 0 and 255 are skipped.
        if (posizione >= 1 && posizione <= 254)
            barMenu.AbilitataVoce(i, tqGestioneAccessoMenu::OpzioneAbilitata(codice));
    }
    for (QAction *a : m_toolbar->actions()) {
        const QString chiave = a->data().toString();
        if (chiave.isEmpty())
            continue;
        if (const int indice = barMenu.IndiceDaChiave(chiave))
            a->setEnabled(barMenu.AbilitataVoce(indice));
    }
    AttivaOpzione(0, !mDittaInLinea::CodiceAziendaInLinea().isEmpty());
}

// Copies the recent list into its menu positions. It can be called again at any time, since
// positions without an entry are blanked and disabled too, and keys missing from the menu are
// passed over.
void frmMain::DisplayMRUList()
{
    for (int i = 1; i <= MRUList.MassimoVoci(); ++i) {
        const int indice = barMenu.IndiceDaChiave(QStringLiteral("MRUList%1").arg(i));
        if (!indice)
            continue;
        if (MRUList.VocePresente(i)) {
            if (i == 1)
                barMenu.SelezionataVoce(indice, true);
            barMenu.AbilitataVoce(indice, true);
            QString testo = MRUList.TestoVoce(i);
            // The section sign in the stored text is shown as a dash.
            testo.replace(QChar(0x00a7), QLatin1Char('-'));
            // The first three characters are left alone so that a shortcut mark there keeps
            // working; later ampersands are doubled to appear as such. "&1 Alfa & Beta" becomes
            // "&1 Alfa && Beta".
            testo = testo.left(3) + testo.mid(3).replace(QLatin1Char('&'), QStringLiteral("&&"));
            barMenu.TestoVoceMenu(indice, testo);
        } else {
            // A position left over from a longer list (another user's) is not clickable.
            if (i == 1)
                barMenu.SelezionataVoce(indice, false);
            barMenu.TestoVoceMenu(indice, QString());
            barMenu.AbilitataVoce(indice, false);
        }
    }
    for (int i = 1; i <= MRUList.MassimoVoci(); ++i)
        if (const int indice = barMenu.IndiceDaChiave(QStringLiteral("MRUList%1").arg(i)))
            barMenu.VisibileVoce(indice, true);
}

// While the registered main window is disabled, frmAbout refuses to close, so the splash can go
// after the call with true and not before.
void frmMain::Abilita(bool lAbilita)
{
    setEnabled(lAbilita);
}

void frmMain::AggiungiRecente(const QString &cVoce)
{
    MRUList.AggiungiRecente(cVoce);
}

void frmMain::SelezionataVoce(const QString &cChiave, bool lSelezionata)
{
    // An unknown key gives index 0 and is ignored.
    if (const int indice = barMenu.IndiceDaChiave(cChiave))
        barMenu.SelezionataVoce(indice, lSelezionata);
}

void frmMain::ImpostaSpazioInfo(const QString &cDidascalia, const QString &cSuggerimento)
{
    m_spazioInfo->setText(cDidascalia);
    m_spazioInfo->setToolTip(cSuggerimento);
    // The label's height depends on its text and enters the layout, so the desktop is arranged
    // again.
    disponiDesktop();
}

// Goes through close() and therefore through frmAbout's own check: the main window must be enabled
// first, or the request is refused.
void frmMain::ScaricaAbout()
{
    if (QWidget *about = RegistroFinestre::Aperta(QStringLiteral("frmAbout")))
        about->close();
}

void frmMain::apriSito(bool posta)
{
    GuardiaEventi::Esegui(
        [posta] {
            MainModulo::Servizi().ApriCollegamento(posta ? QUrl(QStringLiteral("mailto:") + Edizione::PostaAssistenza)
                                                         : QUrl(Edizione::SitoProduttore));
        },
        ModoGestori);
}

// Serves several watched objects. The search box, the company label and the desktop are known by
// pointer, and the remaining ones, logos and addresses, by object name. The branches that return
// true consume the event; the hover branches change the font and let the event go on.
bool frmMain::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_txtRicerca) {
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
            m_picRicerca->setFocus();
            return true;
        }
    } else if (oggetto == m_spazioInfo) {
        if (evento->type() == QEvent::Enter || evento->type() == QEvent::MouseMove) {
            QFont f = m_spazioInfo->font();
            // Moves arrive in quick succession, so the font is set just when the underline really
            // changes.
            if (!f.underline()) {
                f.setUnderline(true);
                m_spazioInfo->setFont(f);
            }
        } else if (evento->type() == QEvent::MouseButtonRelease) {
            // The label works as a switch: with no company open it runs "Apri", otherwise
            // "Chiudi".
            eseguiChiave(mDittaInLinea::CodiceAziendaInLinea().isEmpty() ? QStringLiteral("Apri")
                                                                         : QStringLiteral("Chiudi"));
            return true;
        }
    } else if (oggetto == m_desktop) {
        // A pointer on the desktop is no longer on the label, so the underline goes away.
        if (evento->type() == QEvent::MouseMove || evento->type() == QEvent::Enter) {
            QFont f = m_spazioInfo->font();
            if (f.underline()) {
                f.setUnderline(false);
                m_spazioInfo->setFont(f);
            }
        }
    } else if (evento->type() == QEvent::MouseButtonRelease) {
        const QString nome = oggetto->objectName();
        if (nome == QStringLiteral("etcTespola2") || nome == QStringLiteral("imgLogo0") ||
            nome == QStringLiteral("imgLogo1")) {
            apriSito(false);
            return true;
        }
        if (nome == QStringLiteral("etcTespola3")) {
            apriSito(true);
            return true;
        }
    }
    return QMainWindow::eventFilter(oggetto, evento);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Closing never cancels; the end steps run once, however the closing came.
    event->accept();
    if (m_chiusuraEseguita)
        return;
    // Set before the steps run, so a close request that one of them causes returns above instead
    // of starting them again.
    m_chiusuraEseguita = true;
    GuardiaEventi::Esegui(
        [this] {
            MainModulo::ServiziShell &s = MainModulo::Servizi();
            s.SalvaElencoRecenti();
            // Disconnetti runs just when accounts are active and ChiudiAccesso gave false. The
            // steps share one guard, so an exception in one of them skips those after it.
            if (s.AccountAttivi() && !s.ChiudiAccesso())
                s.Disconnetti();
            MRUList.SalvaInRegistro(Impostazioni::ChiaveProgramma);
            s.ChiudiProgramma();
        },
        ModoGestori);
}

namespace {

// Value names of the main window's place under the user's key.
const QString ValoreSinistra = QStringLiteral("FinestraSinistra");
const QString ValoreAlto = QStringLiteral("FinestraAlto");
const QString ValoreLarghezza = QStringLiteral("FinestraLarghezza");
const QString ValoreAltezza = QStringLiteral("FinestraAltezza");
// 0 normal, 2 maximised.
const QString ValoreStato = QStringLiteral("FinestraStato");

} // namespace

// Stores the client rectangle without the window frame, which is why RettangoloVisibile adds the
// frame's margins before comparing with the screens. A minimised window is stored with state 0,
// like a normal one.
void frmMain::SalvaDisposizione(const QString &chiave) const
{
    // The normal place of a maximised window, its own place otherwise.
    QRect r = normalGeometry();
    if (!r.isValid())
        r = geometry();
    Impostazioni::ScriviNumero(chiave, ValoreSinistra, r.x());
    Impostazioni::ScriviNumero(chiave, ValoreAlto, r.y());
    Impostazioni::ScriviNumero(chiave, ValoreLarghezza, r.width());
    Impostazioni::ScriviNumero(chiave, ValoreAltezza, r.height());
    Impostazioni::ScriviNumero(chiave, ValoreStato, windowState().testFlag(Qt::WindowMaximized) ? 2 : 0);
}

// Moves a saved client rectangle to where it can be seen. The first screen in the list must be the
// primary one, as it is the fallback. Without screens, or with an invalid rectangle, the input
// comes back unchanged.
QRect frmMain::RettangoloVisibile(const QRect &salvato, const QList<QRect> &schermi, const QMargins &cornice)
{
    if (schermi.isEmpty() || !salvato.isValid())
        return salvato;
    // The screen that shows most of it, then wholly inside that screen,
    // frame and all; shown by none, at the top left corner of the primary one.
    QRect esterno = salvato.marginsAdded(cornice);
    QRect area = schermi.constFirst();
    qint64 visibile = 0;
    for (const QRect &s : schermi) {
        const QRect comune = s.intersected(esterno);
        // Widened before multiplying, so the product is not computed in int. No overlap counts as
        // 0.
        const qint64 superficie = comune.isValid() ? qint64(comune.width()) * comune.height() : 0;
        // The strict comparison leaves a tie with the earlier screen, which favours the primary
        // one.
        if (superficie > visibile) {
            visibile = superficie;
            area = s;
        }
    }
    // Happens, for example, when the window was saved on a monitor that is no longer connected.
    if (visibile == 0)
        esterno.moveTopLeft(area.topLeft());
    return PosizioneFinestre::DentroArea(esterno, area).marginsRemoved(cornice);
}

void frmMain::RipristinaDisposizione(const QString &chiave)
{
    const qint64 larghezza = Impostazioni::LeggiNumero(chiave, ValoreLarghezza);
    const qint64 altezza = Impostazioni::LeggiNumero(chiave, ValoreAltezza);
    // A width or height that is not positive counts as no saved place, and the window stays where
    // it is.
    if (larghezza <= 0 || altezza <= 0)
        return;
    // The primary screen goes in first because RettangoloVisibile falls back to the first of the
    // list; the loop then leaves it out.
    QList<QRect> schermi;
    if (QScreen *primario = QGuiApplication::primaryScreen())
        schermi << primario->availableGeometry();
    for (QScreen *s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen())
            schermi << s->availableGeometry();
    const QRect r =
        RettangoloVisibile(QRect(int(Impostazioni::LeggiNumero(chiave, ValoreSinistra)),
                                 int(Impostazioni::LeggiNumero(chiave, ValoreAlto)), int(larghezza), int(altezza)),
                           schermi, PosizioneFinestre::Cornice(this));
    const bool massimizzata = Impostazioni::LeggiNumero(chiave, ValoreStato) == 2;
    // The normal place first, so that leaving the maximised state comes back to it.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    setGeometry(r);
    if (massimizzata)
        setWindowState(windowState() | Qt::WindowMaximized);
}

namespace {

// Brings the window back on top when the watched window hides.
class RitornoAllaChiusura : public QObject
{
public:
    // Keeps a guarded pointer, since the opening window may be destroyed while the list is still
    // open.
    explicit RitornoAllaChiusura(QWidget *finestra) : m_finestra(finestra) {}

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Hide && oggetto->isWidgetType() && static_cast<QWidget *>(oggetto)->isWindow())
            OrdineFinestre::PortaAvanti(m_finestra.data());
        // The event is passed on, so the watched window hides as usual.
        return QObject::eventFilter(oggetto, evento);
    }

private:
    QPointer<QWidget> m_finestra;
};

} // namespace

// Opens the list called nome for a field and waits for the lookup. False means that no such list
// is known; true covers both a finished lookup and a request ignored because the same list is
// already open.
bool frmMain::EseguiElenco(const QString &nome, QWidget *objCodice, QWidget *objDescrizione)
{
    const ElenchiF4::Elenco *elenco = ElenchiF4::Cerca(nome);
    if (!elenco)
        return false;
    // One list is never open twice at once; other lists may nest.
    if (m_elenchiAperti.value(elenco->metodo))
        return true;
    // A line edit is read directly and another widget through its "text" property; with no code
    // widget the search starts from an empty text.
    QString testo;
    if (auto *codice = qobject_cast<QLineEdit *>(objCodice))
        testo = codice->text();
    else if (objCodice)
        testo = objCodice->property("text").toString();
    const qint32 opzione = ElenchiF4::OpzioneRicerca(*elenco, testo);
    // The list belongs to the window whose field asked for it, which comes
    // back on top as soon as the list goes: before the choice reaches the
    // field, whose checks may speak, and again once the lookup is over.
    QWidget *apertaDa = objCodice && objCodice->window()->isVisible() ? objCodice->window() : nullptr;
    // The owner is chosen in three steps: the field's own window if visible, then the one
    // OrdineFinestre names, and at last the main window, so apertaDa is not null from here on.
    if (!apertaDa)
        apertaDa = OrdineFinestre::Proprietaria();
    if (!apertaDa)
        apertaDa = this;
    OrdineFinestre::Ritorno ritorno(apertaDa);
    QWidget *finestra = RegistroFinestre::NuovaIstanza(elenco->finestra, apertaDa);
    RitornoAllaChiusura allaChiusura(apertaDa);
    // The filter is a local object; Qt drops it from the window when it is destroyed at the end of
    // the method.
    finestra->installEventFilter(&allaChiusura);
    // Recorded under the method's name, not under nome, so two names leading to the same list
    // count as one.
    m_elenchiAperti.insert(elenco->metodo, finestra);
    try {
        MainModulo::Servizi().RicercaElenco(finestra, opzione, objCodice, objDescrizione);
    } catch (...) {
        // The entry is removed on failure too, so that a lookup that threw does not block later
        // requests for the list; the exception then goes on to the caller.
        m_elenchiAperti.remove(elenco->metodo);
        throw;
    }
    m_elenchiAperti.remove(elenco->metodo);
    return true;
}

// Defines one member function per list that forwards to EseguiElenco. The result is dropped, so a
// name that ElenchiF4 does not know does nothing, without a message.
#define VELMORASTI_ELENCO(nome, metodo)                                                                                \
    void frmMain::nome(QWidget *objCodice, QWidget *objDescrizione)                                                    \
    {                                                                                                                  \
        EseguiElenco(QStringLiteral(metodo), objCodice, objDescrizione);                                               \
    }

// The first argument becomes the member's name and the second the text looked up. They differ
// once: ElencoApriazienda and ElencoApriAzienda both lead to "ElencoApriazienda".
VELMORASTI_ELENCO(ElencoClienti, "ElencoClienti")
VELMORASTI_ELENCO(ElencoClientiF4, "ElencoClientiF4")
VELMORASTI_ELENCO(ElencoProgrammi, "ElencoProgrammi")
VELMORASTI_ELENCO(ElencoPrestazioni, "ElencoPrestazioni")
VELMORASTI_ELENCO(ElencoPrestazioniF4, "ElencoPrestazioniF4")
VELMORASTI_ELENCO(ElencoPrestazioniF4Raggruppamenti, "ElencoPrestazioniF4Raggruppamenti")
VELMORASTI_ELENCO(ElencoRaggruppamenti, "ElencoRaggruppamenti")
VELMORASTI_ELENCO(ElencoSigleIva, "ElencoSigleIva")
VELMORASTI_ELENCO(ElencoPianoDeiConti, "ElencoPianoDeiConti")
VELMORASTI_ELENCO(ElencoCodiceStatiEsteri, "ElencoCodiceStatiEsteri")
VELMORASTI_ELENCO(ElencoGruppi, "ElencoGruppi")
VELMORASTI_ELENCO(ElencoGruppiF4, "ElencoGruppiF4")
VELMORASTI_ELENCO(ElencoApriazienda, "ElencoApriazienda")
VELMORASTI_ELENCO(ElencoApriAzienda, "ElencoApriazienda")
VELMORASTI_ELENCO(ElencoNumeriRegistrazioneF4, "ElencoNumeriRegistrazioneF4")
VELMORASTI_ELENCO(ElencoComuni, "ElencoComuni")
VELMORASTI_ELENCO(ElencoAbbonamenti, "ElencoAbbonamenti")
VELMORASTI_ELENCO(ElencoDocumentiStandardF4, "ElencoDocumentiStandardF4")
VELMORASTI_ELENCO(ElencoFattureF4, "ElencoFattureF4")
VELMORASTI_ELENCO(ElencoTipoCassaF4, "ElencoTipoCassaF4")
VELMORASTI_ELENCO(ElencoCausalePagamentoF4, "ElencoCausalePagamentoF4")
VELMORASTI_ELENCO(ElencoRegimeFiscaleF4, "ElencoRegimeFiscaleF4")
VELMORASTI_ELENCO(ElencoModalitaPagamentoF4, "ElencoModalitaPagamentoF4")
VELMORASTI_ELENCO(ElencoPraticheF4, "ElencoPraticheF4")
VELMORASTI_ELENCO(ElencoASWSigleIvaF4, "ElencoASWSigleIvaF4")
VELMORASTI_ELENCO(ElencoASWTipologiaDocumentoF4, "ElencoASWTipologiaDocumentoF4")
VELMORASTI_ELENCO(ElencoNazioni, "ElencoNazioni")
VELMORASTI_ELENCO(ElencoAltreRitenuteF4, "ElencoAltreRitenuteF4")

#undef VELMORASTI_ELENCO
