#include "common/frmFinestraMessaggio.h"

#include "common/Twip.h"
#include "common/ValoriSessione.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Result codes, in the order of the buttons' table.
constexpr quint8 OK = 1, Annulla = 2, Interrompi = 3, Riprova = 4, Ignora = 5, SI = 6, NO = 7;

struct DatiPulsante
{
    quint8 codice;
    const char *nome;
    const char *didascalia;
    QChar lettera;
};

const DatiPulsante Pulsanti[] = {
    {OK, "cmdOK", "&OK", QLatin1Char('o')},
    {Annulla, "cmdCancel", "&Annulla", QLatin1Char('a')},
    {Interrompi, "cmdInterrompi", "In&terrompi", QLatin1Char('t')},
    {Riprova, "cmdRiprova", "&Riprova", QLatin1Char('r')},
    {Ignora, "cmdIgnora", "&Ignora", QLatin1Char('i')},
    {SI, "cmdSI", "&SI", QLatin1Char('s')},
    {NO, "cmdNO", "&NO", QLatin1Char('n')},
};

// Buttons of each kind, left to right.
QList<quint8> pulsantiDelTipo(int tipo)
{
    switch (tipo) {
    case 0:
        return {OK};
    case 1:
        return {OK, Annulla};
    case 2:
        return {Interrompi, Riprova, Ignora};
    case 3:
        return {SI, NO, Annulla};
    case 4:
        return {SI, NO};
    case 5:
        return {Riprova, Annulla};
    default:
        return {};
    }
}

// Lays the text out in lines of the given width (pixels), as a multi-line
// text box wraps it: at word boundaries, and inside a word too long for a
// line. Returns the number of lines; with a painter, also draws them centred,
// one line height (the font's height) apart. The layout is always that of the
// label's own device, whatever the painter paints on, so that the lines
// counted when the window is sized are the lines drawn.
int disponiTesto(const QString &testo, const QFont &font, int larghezza, const QWidget *etichetta,
                 QPainter *p = nullptr)
{
    const QFontMetrics fm(font, etichetta);
    QTextOption opzione(Qt::AlignHCenter);
    opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int righe = 0;
    for (const QString &paragrafo : testo.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragrafo, font, const_cast<QWidget *>(etichetta));
        layout.setTextOption(opzione);
        layout.beginLayout();
        bool vuoto = true;
        for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
            riga.setLineWidth(qMax(1, larghezza));
            riga.setPosition(QPointF(0, righe * fm.height()));
            ++righe;
            vuoto = false;
        }
        layout.endLayout();
        if (vuoto)
            ++righe;
        else if (p)
            layout.draw(p, QPointF(0, 0));
    }
    return qMax(1, righe);
}

// The text label draws its text as it was measured.
class EtichettaTesto : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        disponiTesto(text(), font(), width(), this, &p);
    }
};

// A caption wider than its button (the desktop's font may be wider than the
// one the buttons were drawn for) gets a smaller size, down to 8 points.
void adattaCarattere(QPushButton *b)
{
    QString didascalia = b->text();
    didascalia.remove(QLatin1Char('&'));
    QFont f = b->font();
    const int spazio = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) - 4;
    while (f.pointSize() > 8 && QFontMetrics(f).horizontalAdvance(didascalia) > spazio)
        f.setPointSize(f.pointSize() - 1);
    b->setFont(f);
}

// The widest line of a text, in whole pixels rounded up, laid out on the
// label's device as it is drawn: a width rounded down (as a font's whole
// advance may be) would send the line's last word to a line of its own.
int larghezzaRighe(const QString &testo, const QFont &font, const QWidget *etichetta)
{
    QTextOption opzione;
    opzione.setWrapMode(QTextOption::NoWrap);
    qreal w = 0;
    for (const QString &riga : testo.split(QLatin1Char('\n'))) {
        QTextLayout layout(riga, font, const_cast<QWidget *>(etichetta));
        layout.setTextOption(opzione);
        layout.beginLayout();
        QTextLine linea = layout.createLine();
        if (linea.isValid()) {
            linea.setLineWidth(1e6);
            w = qMax(w, linea.naturalTextWidth());
        }
        layout.endLayout();
    }
    return int(std::ceil(w));
}

QIcon iconaDelTipo(int tipo, const QStyle *stile)
{
    switch (tipo) {
    case 1:
        return QIcon::fromTheme(QStringLiteral("dialog-error"), stile->standardIcon(QStyle::SP_MessageBoxCritical));
    case 2:
        return QIcon::fromTheme(QStringLiteral("dialog-question"), stile->standardIcon(QStyle::SP_MessageBoxQuestion));
    case 3:
        return QIcon::fromTheme(QStringLiteral("dialog-warning"), stile->standardIcon(QStyle::SP_MessageBoxWarning));
    case 4:
        return QIcon::fromTheme(QStringLiteral("dialog-information"),
                                stile->standardIcon(QStyle::SP_MessageBoxInformation));
    default:
        return {};
    }
}

QString testoSessione(const QString &chiave)
{
    if (!mDittaInLinea::EsisteValoreSessione(chiave))
        return QString();
    return mDittaInLinea::ValoriSessione(chiave).toString();
}

} // namespace

frmFinestraMessaggio::frmFinestraMessaggio(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFinestraMessaggio"));
    setWindowTitle(QStringLiteral("Finestra Messaggio"));
    // Fixed dialog border, no control box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, Qt::white);
    setPalette(sfondo);

    QFont grassetto12 = font();
    grassetto12.setPointSize(12);
    grassetto12.setBold(true);

    m_fascia = new QFrame(this);
    m_fascia->setObjectName(QStringLiteral("Shape1"));
    m_fascia->setFrameShape(QFrame::NoFrame);
    m_fascia->setAutoFillBackground(true);
    QPalette grigio = m_fascia->palette();
    grigio.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    m_fascia->setPalette(grigio);

    m_titolo = new QLabel(this);
    m_titolo->setObjectName(QStringLiteral("etcTitolo"));
    m_titolo->setTextFormat(Qt::PlainText);
    m_titolo->setFont(grassetto12);
    m_titolo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titolo->setAutoFillBackground(true);
    m_titolo->setPalette(sfondo);

    m_testo = new EtichettaTesto(this);
    m_testo->setObjectName(QStringLiteral("etcTestoMessaggio"));
    m_testo->setTextFormat(Qt::PlainText);
    m_testo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_testo->setWordWrap(true);
    m_testo->setAutoFillBackground(true);
    m_testo->setBackgroundRole(QPalette::Base);
    m_testo->setForegroundRole(QPalette::Text);

    for (int i = 0; i <= 4; ++i) {
        auto *immagine = new QLabel(this);
        immagine->setObjectName(QStringLiteral("picImmagine%1").arg(i));
        immagine->setAlignment(Qt::AlignCenter);
        immagine->hide();
        m_immagini << immagine;
    }

    m_pulsanti.resize(7);
    for (const auto &d : Pulsanti) {
        auto *b = new QPushButton(QString::fromUtf8(d.didascalia), this);
        b->setObjectName(QString::fromLatin1(d.nome));
        b->setFont(grassetto12);
        b->setAutoDefault(true);
        b->hide();
        b->installEventFilter(this);
        const quint8 codice = d.codice;
        connect(b, &QPushButton::clicked, this, [this, codice] { Scegli(codice); });
        m_pulsanti[d.codice - 1] = b;
    }

    Carica();
}

QString frmFinestraMessaggio::TitoloMostrato(const QString &titolo)
{
    const qsizetype p = titolo.indexOf(QLatin1String("frm"));
    if (p < 0)
        return titolo;
    // Cut just before the two characters that precede "frm".
    if (p < 3)
        return QString();
    return titolo.left(p - 2);
}

QString frmFinestraMessaggio::Didascalia(int tipoIcona)
{
    switch (tipoIcona) {
    case 0:
    case 2:
        return QStringLiteral("Velmorasti");
    case 1:
        return QStringLiteral("  E R R O R E!");
    case 3:
        return QStringLiteral("  A T T E N Z I O N E!");
    case 4:
        return QStringLiteral("  I N F O R M A Z I O N E");
    default:
        return QStringLiteral("Finestra Messaggio");
    }
}

int frmFinestraMessaggio::Pixel(int twips, bool verticale) const
{
    return Twip::InPixel(twips, verticale ? m_dpiY : m_dpiX);
}

void frmFinestraMessaggio::Carica()
{
    QScreen *schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    QSize dimensioniSchermo(1024, 768);
    if (schermo)
        dimensioniSchermo = schermo->size();
    m_dpiX = Twip::DpiX(this);
    m_dpiY = Twip::DpiY(this);
    // Widths up to the next twip, so that the pixels they give back hold the text.
    const auto twipX = [this](int pixel) { return int(std::ceil(pixel * Twip::PerPollice / m_dpiX - 1e-9)); };
    const auto twipY = [this](int pixel) { return Twip::InTwip(pixel, m_dpiY); };

    // 1. Screen class.
    const bool piccolo = GeometriaMessaggio::SchermoPiccolo(dimensioniSchermo.width(), dimensioniSchermo.height());

    // 2. Texts, shown as typed.
    QString testo = testoSessione(QStringLiteral("MessaggioFinestra"));
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString titolo = TitoloMostrato(testoSessione(QStringLiteral("TitoloFinestra")));
    m_testo->setText(testo);
    m_titolo->setText(titolo);

    // 3. Font size of the text.
    int dimensione = testoSessione(QStringLiteral("FontSizeFinestra")).toInt();
    if (dimensione <= 0)
        dimensione = 12;
    QFont carattereTesto = font();
    carattereTesto.setPointSize(qBound(1, dimensione, 255));
    m_testo->setFont(carattereTesto);

    // 4. Style: buttons + 16 × icon + 256 × (default button - 1).
    m_risultato = Annulla;
    const qint64 stile = qMax<qint64>(0, testoSessione(QStringLiteral("ParametriFinestra")).toLongLong());
    const qint64 predefinito = stile / 256 + 1;
    const int resto = int(stile % 256);
    const int tipoIcona = resto >> 4;
    const int tipoPulsanti = resto & 0x0F;

    // 5. Width.
    QString titoloUnaRiga = titolo;
    titoloUnaRiga.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int misurata = qMax(twipX(larghezzaRighe(titoloUnaRiga, m_titolo->font(), m_titolo)),
                              twipX(larghezzaRighe(testo, carattereTesto, m_testo)));
    const QList<quint8> mostrati = pulsantiDelTipo(tipoPulsanti);
    const int larghezza = GeometriaMessaggio::LarghezzaFinestra(misurata, int(mostrati.size()), piccolo);

    // 6. Height.
    const int altezzaRiga = twipY(QFontMetrics(carattereTesto, m_testo).height());
    const int righe =
        disponiTesto(testo, carattereTesto, Pixel(GeometriaMessaggio::LarghezzaTesto(larghezza)), m_testo);

    // 7. Places.
    m_geometria = GeometriaMessaggio::Calcola(larghezza, righe, altezzaRiga, int(mostrati.size()));
    const auto rettangolo = [this](const QRect &t) {
        return QRect(Pixel(t.left()), Pixel(t.top(), true), Pixel(t.width()), Pixel(t.height(), true));
    };
    setFixedSize(Pixel(m_geometria.larghezza), Pixel(m_geometria.altezza, true));
    m_titolo->setGeometry(rettangolo(m_geometria.titolo));
    m_testo->setGeometry(rettangolo(m_geometria.testo));
    m_fascia->setGeometry(rettangolo(m_geometria.fascia));
    m_fascia->lower();
    if (tipoIcona <= 4) {
        QLabel *immagine = m_immagini.at(tipoIcona);
        immagine->setGeometry(rettangolo(m_geometria.immagine));
        const QIcon icona = iconaDelTipo(tipoIcona, style());
        if (!icona.isNull()) {
            const int lato = Pixel(555); // 37 pixels at 96 dots an inch
            immagine->setPixmap(icona.pixmap(QSize(lato, lato)));
        }
        immagine->show();
    }

    // 8. Buttons of the kind, left to right, and the focus order from the default button.
    for (int i = 0; i < mostrati.size(); ++i) {
        QPushButton *b = Pulsante(mostrati.at(i));
        b->setGeometry(Pixel(m_geometria.pulsantiLeft.at(i)), Pixel(m_geometria.pulsantiTop, true),
                       Pixel(m_geometria.pulsanteLarghezza), Pixel(m_geometria.pulsanteAltezza, true));
        adattaCarattere(b);
        b->show();
    }
    QList<quint8> ordine;
    if (predefinito >= 1 && predefinito <= mostrati.size()) {
        for (int i = 0; i < mostrati.size(); ++i)
            ordine << mostrati.at((int(predefinito) - 1 + i) % int(mostrati.size()));
    } else {
        for (quint8 c : {SI, NO, OK, Annulla, Interrompi, Riprova, Ignora})
            if (mostrati.contains(c))
                ordine << c;
    }
    for (int i = 0; i + 1 < ordine.size(); ++i)
        setTabOrder(Pulsante(ordine.at(i)), Pulsante(ordine.at(i + 1)));
    for (const auto &d : Pulsanti)
        if (!mostrati.contains(d.codice))
            Pulsante(d.codice)->setFocusPolicy(Qt::NoFocus);
    if (!ordine.isEmpty()) {
        Pulsante(ordine.first())->setDefault(true);
        Pulsante(ordine.first())->setFocus();
    }

    // 9. Caption.
    setWindowTitle(Didascalia(tipoIcona));

    // Centred on the screen.
    Twip::Centra(this);
}

QPushButton *frmFinestraMessaggio::Pulsante(quint8 codice) const
{
    return m_pulsanti.at(codice - 1);
}

void frmFinestraMessaggio::Scegli(quint8 codice)
{
    m_risultato = codice;
    done(QDialog::Accepted);
}

bool frmFinestraMessaggio::PremiLettera(const QString &testo)
{
    if (testo.size() != 1)
        return false;
    for (const auto &d : Pulsanti) {
        if (testo.at(0) == d.lettera) {
            QPushButton *b = Pulsante(d.codice);
            if (!b->isHidden()) {
                b->click();
                return true;
            }
        }
    }
    return false;
}

bool frmFinestraMessaggio::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The window sees the keys before its buttons.
    if (evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        if (!(tasto->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) &&
            PremiLettera(tasto->text()))
            return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmFinestraMessaggio::keyPressEvent(QKeyEvent *evento)
{
    if (!(evento->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) &&
        PremiLettera(evento->text()))
        return;
    if (evento->key() == Qt::Key_Escape) {
        // Escape is Annulla where Annulla is shown; with no button at all it
        // closes the window (result 2); otherwise it does nothing.
        QPushButton *annulla = Pulsante(Annulla);
        if (!annulla->isHidden())
            annulla->click();
        else if (std::none_of(m_pulsanti.cbegin(), m_pulsanti.cend(), [](QPushButton *b) { return !b->isHidden(); }))
            done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmFinestraMessaggio::done(int r)
{
    if (!m_scaricata) {
        m_scaricata = true;
        // Unload: the arguments are emptied, the result stays for Messaggio.
        for (const char *chiave : {"MessaggioFinestra", "TitoloFinestra", "ParametriFinestra", "FontSizeFinestra"})
            mDittaInLinea::ValoreSessione(QString::fromLatin1(chiave), QString());
        mDittaInLinea::ValoreSessione(QStringLiteral("OutputFinestra"), int(m_risultato));
    }
    QDialog::done(r);
}
