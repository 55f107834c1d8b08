/*
 * Shows a modal dialog that copies the whole source folder into a new folder under a destination
 * the user picks. The constructor builds the controls, then takes the source folder from
 * CopiaArchivi and the destination from the stored setting. From then on the text field is what
 * holds the destination: browsing replaces it, and confirming reads it, checks it, stores it and
 * only then starts the copy. The copy runs inside the click handler, so the method goes on only
 * when it has ended.
 */
#include "companies/frmCopiaArchiviTq.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "companies/CopiaArchivi.h"
#include "companies/SfogliaCartelle.h"
#include "platform/GuardiaEventi.h"
#include "shell/ServiziShell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString Titolo = QStringLiteral("Copia Completa Archivi.tq");
const QString Attenzione = QStringLiteral("Attenzione");

// No exception leaves a handler of the window.
const GuardiaEventi::Modo ModoGestori{QStringLiteral("Errore")};

// Labels show plain text because Qt would otherwise guess the format: a path holding markup
// characters must appear as it is. The label belongs to genitore, which deletes it.
QLabel *etichetta(const QString &nome, const QString &testo, double punti, QWidget *genitore)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSizeF(punti);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

frmCopiaArchiviTq::frmCopiaArchiviTq(QWidget *proprietario)
    : QDialog(proprietario, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCopiaArchiviTq"));
    setWindowTitle(Titolo);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(etichetta(QStringLiteral("etcLabel1"),
                                QStringLiteral("Questa funzione esegue il salvataggio (copia-incolla) dei dati di "
                                               "tutti i programmi localizzati nella cartella"),
                                12, this));
    auto *etcOrigine = etichetta(QStringLiteral("etcOrigine"), QString(), 9.75, this);
    etcOrigine->setAlignment(Qt::AlignCenter);
    etcOrigine->setFrameShape(QFrame::Box);
    layout->addWidget(etcOrigine);

    // The information page: a short local text with the address of the maker's page.
    m_html = new QTextBrowser(this);
    m_html->setObjectName(QStringLiteral("html"));
    // With link opening off, a click does not make the browser load the page in itself;
    // anchorClicked is still raised and hands the address to the shell.
    m_html->setOpenLinks(false);
    const QString indirizzo = CopiaArchivi::IndirizzoInformazioni();
    m_html->setHtml(QStringLiteral("<p>La copia riproduce in una nuova cartella, il cui nome riporta data e ora del "
                                   "salvataggio, l'intera cartella indicata sopra con tutte le sue sottocartelle. "
                                   "Gli archivi così copiati non richiedono alcun ripristino: per utilizzarli "
                                   "basta indicarne la cartella.</p><p>Per maggiori informazioni: <a href=\"") +
                    indirizzo.toHtmlEscaped() + QStringLiteral("\">") + indirizzo.toHtmlEscaped() +
                    QStringLiteral("</a></p>"));
    connect(m_html, &QTextBrowser::anchorClicked, this,
            [](const QUrl &url) { (void)MainModulo::Servizi().ApriCollegamento(url); });
    layout->addWidget(m_html, 1);
    auto *etcLabel2 =
        etichetta(QStringLiteral("etcLabel2"), QStringLiteral("Attendere prego, caricamento in corso..."), 24, this);
    etcLabel2->setVisible(false); // the page is local: shown at once
    layout->addWidget(etcLabel2);

    m_etcLabel0 =
        etichetta(QStringLiteral("etcLabel0"),
                  QStringLiteral("Indicare il percorso dove si desidera copiare la cartella Archivi.tq"), 12, this);
    layout->addWidget(m_etcLabel0);
    auto *riga = new QHBoxLayout;
    m_txtTarget = new QLineEdit(this);
    m_txtTarget->setObjectName(QStringLiteral("txtTarget"));
    // The field is closed to typing, so its text comes only from ImpostaDestinazione: the stored
    // setting or a browsed folder.
    m_txtTarget->setEnabled(false);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    arial.setBold(true);
    m_txtTarget->setFont(arial);
    auto *cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), this);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    riga->addWidget(m_txtTarget, 1);
    riga->addWidget(cmdSfoglia);
    layout->addLayout(riga);

    auto *pulsanti = new QWidget(this);
    pulsanti->setObjectName(QStringLiteral("TQButton1"));
    auto *rigaPulsanti = new QHBoxLayout(pulsanti);
    rigaPulsanti->addStretch();
    const QString testi[] = {QStringLiteral("&Conferma"), QStringLiteral("&Chiudi")};
    // The index tells the two buttons apart in TQButton1_Click: 0 confirms, 1 closes. Each outer
    // lambda copies i, since the loop variable is gone when a click arrives.
    for (int i = 0; i < 2; ++i) {
        auto *p = new QPushButton(testi[i], pulsanti);
        p->setObjectName(QStringLiteral("TQButton1_%1").arg(i));
        // Without this a QDialog may take one of these buttons as its default, and Enter would
        // start the copy or close the window.
        p->setAutoDefault(false);
        rigaPulsanti->addWidget(p);
        connect(p, &QPushButton::clicked, this,
                [this, i] { GuardiaEventi::Esegui([&] { TQButton1_Click(i); }, ModoGestori); });
    }
    layout->addWidget(pulsanti);
    connect(cmdSfoglia, &QPushButton::clicked, this,
            [this] { GuardiaEventi::Esegui([this] { cmdSfoglia_Click(); }, ModoGestori); });

    Twip::DimensionaECentra(this, 12720, 7875);

    m_origine = CopiaArchivi::CartellaOrigine();
    etcOrigine->setText(QDir::toNativeSeparators(m_origine));
    // The stored destination is shown unchecked; a folder deleted since then is refused only on
    // confirm.
    ImpostaDestinazione(Impostazioni::LeggiTesto(CopiaArchivi::ChiaveProduttore, CopiaArchivi::ValoreDestinazione));
}

void frmCopiaArchiviTq::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Keeps the field and the tooltip in step, so that a path wider than the field can still be read
// in full.
void frmCopiaArchiviTq::ImpostaDestinazione(const QString &destinazione)
{
    m_txtTarget->setText(destinazione);
    m_etcLabel0->setToolTip(destinazione);
}

void frmCopiaArchiviTq::cmdSfoglia_Click()
{
    // An empty answer means that no folder was chosen: the destination shown before stays.
    const QString cartella = SfogliaCartelle::Scegli(this, m_txtTarget->text());
    if (!cartella.isEmpty())
        ImpostaDestinazione(cartella);
}

// Each failed check tells its reason and returns with the dialog still open. Once the copy has
// been tried the dialog closes through accept() even after a failure, so the dialog's result does
// not say whether the copy succeeded.
void frmCopiaArchiviTq::TQButton1_Click(int indice)
{
    if (indice != 0) {
        reject();
        return;
    }
    const QString destinazione = m_txtTarget->text().trimmed();
    if (destinazione.isEmpty()) {
        tqSistema::Messaggio(
            QStringLiteral("È obbligatorio indicare il percorso dove si desidera copiare la cartella Archivi.tq!"),
            tqSistema::vbInformation, Attenzione);
        return;
    }
    // isDir() is false for a missing path and also for a plain file, so both get the same refusal.
    const QFileInfo info(destinazione);
    if (!info.isDir()) {
        tqSistema::Messaggio(QStringLiteral("La cartella destinazione specificata '") + destinazione +
                                 QStringLiteral("' non esiste!"),
                             tqSistema::vbInformation, Attenzione);
        return;
    }
    // A destination within the source would put the new folder inside the very tree being copied.
    // An unknown source folder is stopped here too, with the same message.
    if (m_origine.isEmpty() || CopiaArchivi::DentroOrigine(m_origine, destinazione)) {
        tqSistema::Messaggio(QStringLiteral("La cartella destinazione specificata '") + destinazione +
                                 QStringLiteral("' si trova all'interno della cartella da copiare: indicare un "
                                                "percorso diverso!"),
                             tqSistema::vbInformation, Attenzione);
        return;
    }
    // Stored after the checks, so a refused path does not replace the remembered one, and before
    // the copy, so the choice is kept even if the copy fails.
    Impostazioni::ScriviTesto(CopiaArchivi::ChiaveProduttore, CopiaArchivi::ValoreDestinazione, destinazione);

    // The time is read once: the folder written and the folder named in the final message are the
    // same.
    const QString copia = CopiaArchivi::CartellaCopia(destinazione, Orologio::Adesso());
    // The disabled window takes no second confirm while the copy runs. Qt stacks override cursors,
    // so the one set here needs its own restore.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString errore;
    const bool riuscita = CopiaArchivi::Copia(m_origine, copia, &errore);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (riuscita)
        tqSistema::Messaggio(QStringLiteral("Copia della cartella Archivi.tq completata con successo in '") +
                                 QDir::toNativeSeparators(copia) + QStringLiteral("'."),
                             tqSistema::vbInformation, Titolo);
    else
        tqSistema::Messaggio(QStringLiteral("Copia della cartella Archivi.tq NON completata: ") + errore +
                                 QStringLiteral("."),
                             tqSistema::vbCritical, Titolo);
    accept();
}
