/*
 * Gives a window its choice of documents by year and number range, its destination folder and the
 * lock around a long run. The Costruisci methods create the boxes, and from then on each change of
 * their text leads to AggiornaConteggio, which counts again through Lettura. AnnoValido and
 * DestinazioneValida are the checks for before a run. During it an Esecuzione object holds the
 * lock while Attendi lets events through, and the remaining messages tell how the run ended.
 */
#include "archiving/FinestraDocumentiAnno.h"

#include "archiving/DocumentiPdf.h"
#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "companies/SfogliaCartelle.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "shell/ServiziShell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace sa = SelezioneArchiviazione;
namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");

QString Causa(const std::exception &e)
{
    return CauseErrori::Eccezione(e);
}

} // namespace

// Makes only the empty card, which the builders need as parent of their widgets. The frame waits
// for CompletaFinestra, when the derived window has filled the card.
FinestraDocumentiAnno::FinestraDocumentiAnno(const Forma &forma, QWidget *parent) : FinestraRecord(forma, parent)
{
    corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
}

void FinestraDocumentiAnno::CompletaFinestra()
{
    CreaFrame();
}

FinestraDocumentiAnno::~FinestraDocumentiAnno() = default;

// The label is handed back, not stored: CostruisciNumeri keeps etcNumeri, while etcMessaggio is
// left for the derived window to assign.
QLabel *FinestraDocumentiAnno::NuovaEtichettaNominata(const char *nome, bool grassetto)
{
    auto *l = new QLabel(corInput0);
    l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

int FinestraDocumentiAnno::CostruisciNumeri(QGridLayout *g, int riga)
{
    // textChanged also fires when the program sets the text, so ProponiValori refreshes the count
    // without asking for it. The handler runs inside SenzaEccezioni because an exception must not
    // escape into Qt's event loop.
    const auto testo = [this](const char *nome) {
        auto *t = new QLineEdit(corInput0);
        t->setObjectName(QString::fromLatin1(nome));
        connect(t, &QLineEdit::textChanged, this,
                [this] { tqSistema::SenzaEccezioni([this] { AggiornaConteggio(); }); });
        return t;
    };
    txtAnno = testo("txtAnno");
    txtDal = testo("txtDal");
    txtAl = testo("txtAl");
    etcNumeri = NuovaEtichettaNominata("etcNumeri", false);
    QPalette rosso = etcNumeri->palette();
    rosso.setColor(QPalette::WindowText, Qt::red);
    etcNumeri->setPalette(rosso);
    // Captions 0 to 2 are taken here, so the number given to CostruisciDestinazione has to be
    // another one.
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Fatture anno")), riga, 0);
    g->addWidget(txtAnno, riga, 1);
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("dal n.")), riga, 2);
    g->addWidget(txtDal, riga, 3);
    g->addWidget(Etichetta(corInput0, 2, QStringLiteral("al n.")), riga, 4);
    g->addWidget(txtAl, riga, 5);
    // The warning takes a full row under the boxes: starting from row 0, the boxes are in row 0,
    // the warning in row 1, and 2 is returned.
    g->addWidget(etcNumeri, ++riga, 0, 1, 6);
    return riga + 1;
}

int FinestraDocumentiAnno::CostruisciDestinazione(QGridLayout *g, int riga, int nEtichetta, const QString &didascalia)
{
    // Kept because ProponiValori and cmdSfoglia_Click put the full path in this caption's tooltip.
    // It is -1 until now, so both need this method to have run first.
    m_etichettaTarget = nEtichetta;
    txtTarget = new QLineEdit(corInput0);
    txtTarget->setObjectName(QStringLiteral("txtTarget"));
    // Written only by the folder choice and by the run.
    txtTarget->setEnabled(false);
    cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), corInput0);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    connect(cmdSfoglia, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { cmdSfoglia_Click(); }); });
    // The caption has its own row and the box and button share the next: starting from row 2, they
    // fill rows 2 and 3, and 4 is returned.
    g->addWidget(Etichetta(corInput0, nEtichetta, didascalia), riga++, 0, 1, 6);
    g->addWidget(txtTarget, riga, 0, 1, 5);
    g->addWidget(cmdSfoglia, riga, 5);
    return riga + 1;
}

void FinestraDocumentiAnno::SchedaModificata(DatiScheda &, bool &lModificata)
{
    lModificata = false;
}

sa::Filtro FinestraDocumentiAnno::FiltroCorrente() const
{
    return sa::Filtro::Tutti;
}

sa::Selezione FinestraDocumentiAnno::SelezioneCorrente() const
{
    sa::Selezione s;
    // A year that cannot be read becomes 0 here, so code that must tell it apart asks sa::Anno
    // itself, as AggiornaConteggio and AnnoValido do.
    s.anno = sa::Anno(txtAnno->text()).value_or(0);
    s.dal = sa::Numero(txtDal->text());
    s.al = sa::Numero(txtAl->text());
    s.filtro = FiltroCorrente();
    return s;
}

sa::LetturaArchiviazione FinestraDocumentiAnno::Lettura() const
{
    return sa::LetturaArchiviazione(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

void FinestraDocumentiAnno::AggiornaConteggio()
{
    // Text can change while the card is still being built, when some of these widgets do not exist
    // yet.
    if (!txtAnno || !txtDal || !txtAl || !etcMessaggio)
        return;
    const sa::Selezione s = SelezioneCorrente();
    // Without a year the count keeps what it showed.
    if (sa::Anno(txtAnno->text()))
        etcMessaggio->setText(sa::TestoConteggio(Lettura().Conta(s)));
    // Checked even without a valid year; a range in order clears an earlier warning.
    etcNumeri->setText(sa::IntervalloNonValido(s) ? sa::AvvisoIntervallo : QString());
}

void FinestraDocumentiAnno::ProponiValori()
{
    sa::LetturaArchiviazione lettura = Lettura();
    // With no recent year the box keeps its text. The year is then read back from the box, so one
    // that was already there still gets its numbers.
    if (const std::optional<int> anno = lettura.AnnoRecente())
        txtAnno->setText(QString::number(*anno));
    if (const std::optional<int> anno = sa::Anno(txtAnno->text())) {
        if (const auto numeri = lettura.NumeriAnno(*anno)) {
            txtDal->setText(QString::number(numeri->first));
            txtAl->setText(QString::number(numeri->second));
        }
    }
    // No drive of another system: the user's own folder, checked like any other.
    const QString casa = Cartella(QDir::homePath());
    txtTarget->setText(casa);
    etcLabel[m_etichettaTarget]->setToolTip(casa);
}

bool FinestraDocumentiAnno::AnnoValido()
{
    const std::optional<int> anno = sa::Anno(txtAnno->text());
    // A year that cannot be read is refused before the database is asked, and the message shows
    // the text just as typed.
    if (anno && Lettura().DocumentiAnno(*anno))
        return true;
    tqSistema::Messaggio(QStringLiteral("Non esistono fatture per l'anno ") + txtAnno->text(), tqSistema::vbExclamation,
                         windowTitle());
    txtAnno->setFocus();
    return false;
}

bool FinestraDocumentiAnno::DestinazioneValida(const QString &mancante)
{
    const QString destinazione = txtTarget->text();
    // Tested first because an empty path is no folder either, and would get the message meant for
    // a missing one.
    if (destinazione.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("È necessario selezionare la cartella di destinazione!"),
                             tqSistema::vbCritical, windowTitle());
        cmdSfoglia->setFocus();
        return false;
    }
    if (!QFileInfo(destinazione).isDir()) {
        tqSistema::Messaggio(mancante, tqSistema::vbCritical, windowTitle());
        cmdSfoglia->setFocus();
        return false;
    }
    return true;
}

void FinestraDocumentiAnno::ErroreEsecuzione(const std::exception &e) const
{
    tqSistema::Messaggio(QStringLiteral("Errore nella generazione del file!") + Acapo + QLatin1Char('(') + Causa(e) +
                             QLatin1Char(')'),
                         tqSistema::vbCritical, windowTitle());
}

void FinestraDocumentiAnno::EsecuzioneFermata(const std::exception &e) const
{
    // The pointer form of the cast gives null for an exception that is no Errore, which then goes
    // the way of a plain failure.
    const auto *errore = dynamic_cast<const Errore *>(&e);
    if (errore && errore->Numero() == DocumentiPdf::EsecuzioneInterrotta)
        tqSistema::Messaggio(errore->Descrizione(), tqSistema::vbInformation, windowTitle());
    else
        ErroreEsecuzione(e);
}

// The answer to the question matters only for opening the folder. The result of ApriCollegamento
// is dropped, since the files are already written whatever it says.
void FinestraDocumentiAnno::ProponiApertura(int n, const QString &cartella) const
{
    if (tqSistema::Messaggio(QStringLiteral("Operazione eseguita con successo!") + Acapo + QStringLiteral("I ") +
                                 QString::number(n) + QStringLiteral(" file esportati si trovano nella cartella:") +
                                 Acapo + cartella + Acapo + QStringLiteral("Vuoi aprirla?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) == tqSistema::vbYes)
        (void)MainModulo::Servizi().ApriCollegamento(QUrl::fromLocalFile(cartella));
}

QString FinestraDocumentiAnno::Cartella(QString c)
{
    // An empty path stays empty, as a lone "/" would mean the root folder. "/a/b" becomes "/a/b/",
    // and a path that already ends in "/" is unchanged.
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    return c;
}

// Meant to live as a local object around the run, so that the lock also ends when the run throws.
// The state is a plain flag, not a count: of two nested locks, the inner one would free the window
// at its end.
FinestraDocumentiAnno::Esecuzione::Esecuzione(FinestraDocumentiAnno *f) : m_f(f)
{
    m_f->m_inCorso = true;
    // Closing the window while the run goes is refused, whoever asks: this
    // filter of the whole program, put after the frame's, sees the close first.
    qApp->installEventFilter(m_f);
    // Disabling the card disables the boxes and buttons inside it as well.
    m_f->corInput0->setEnabled(false);
    // The frame and its menu may each be absent, so both are tested here and again on release.
    if (tqExplorerBar *frame = m_f->Frame()) {
        frame->ButtonOK()->setEnabled(false);
        frame->ButtonANNULLA()->setEnabled(false);
        if (frame->HTMLMenu())
            frame->HTMLMenu()->setEnabled(false);
    }
}

FinestraDocumentiAnno::Esecuzione::~Esecuzione()
{
    m_f->m_inCorso = false;
    qApp->removeEventFilter(m_f);
    m_f->corInput0->setEnabled(true);
    if (tqExplorerBar *frame = m_f->Frame()) {
        frame->ButtonOK()->setEnabled(true);
        frame->ButtonANNULLA()->setEnabled(true);
        if (frame->HTMLMenu())
            frame->HTMLMenu()->setEnabled(true);
    }
}

// Handles every waiting event, clicks and keys included, not just repainting. Without the lock of
// Esecuzione, a press of OK could start a second run inside the first.
void FinestraDocumentiAnno::Attendi()
{
    QCoreApplication::processEvents();
}

void FinestraDocumentiAnno::cmdSfoglia_Click()
{
    const QString cartella = SfogliaCartelle::Scegli(this, txtTarget->text());
    // An empty answer means that no folder was chosen, and the earlier destination stays.
    if (cartella.isEmpty())
        return;
    txtTarget->setText(cartella);
    etcLabel[m_etichettaTarget]->setToolTip(cartella);
}

bool FinestraDocumentiAnno::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The filter sits on the whole program and sees the events of other objects too, hence the
    // test for this window. ignore() tells whoever asked that the close was refused, and returning
    // true keeps the event from reaching the window, which might accept it.
    if (oggetto == this && evento->type() == QEvent::Close && m_inCorso) {
        evento->ignore();
        return true;
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}
