/*
 * Guides the user through a backup in six pages, numbered 0 to 5, of which only the last starts
 * any copying. The constructor builds the pages and wires the buttons; cmdNav_Click moves between
 * pages, asking VerificaPasso before going forward, and MostraPasso prepares the page it enters.
 * Choices stay in the controls, so ElencoAziende and Fine read them from there. Changing what is
 * to be saved clears the comment, and MostraPasso writes a fresh one when page 4 opens with it
 * empty. Fine closes the company in line, creates the backup and opens the company again.
 */
#include "companies/frmWizard.h"

#include "common/CauseErrori.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "companies/ComandiCopie.h"
#include "companies/SfogliaCartelle.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "platform/GuardiaEventi.h"
#include "shell/Avvio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
// The setting of the program's key that keeps the last destination.
const QString ValoreBackup = QStringLiteral("Backup");

// No exception leaves a handler of the window.
const GuardiaEventi::Modo ModoGestori{QStringLiteral("Errore")};

// The text is fixed as plain, so characters such as "<" are shown and not read as markup. Wrapping
// lets the long instructions fit the width of the page.
QLabel *etichetta(const QString &nome, const QString &testo, QWidget *genitore)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

frmWizard::frmWizard(QWidget *proprietario)
    : QDialog(proprietario, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmWizard"));
    setModal(true);

    auto *principale = new QVBoxLayout(this);
    auto *testata = new QHBoxLayout;
    auto *titoli = new QVBoxLayout;
    m_etcTitle = etichetta(QStringLiteral("etcTitle"), QString(), this);
    QFont grassetto = m_etcTitle->font();
    grassetto.setBold(true);
    m_etcTitle->setFont(grassetto);
    m_etcInformazioni = etichetta(QStringLiteral("etcInformazioni"), QString(), this);
    titoli->addWidget(m_etcTitle);
    titoli->addWidget(m_etcInformazioni);
    testata->addLayout(titoli, 1);
    auto *imgBackup = new QLabel(this);
    imgBackup->setObjectName(QStringLiteral("imgBackup"));
    testata->addWidget(imgBackup);
    principale->addLayout(testata);

    m_passi = new QStackedWidget(this);
    principale->addWidget(m_passi, 1);
    const QString didascalie[] = {QStringLiteral("Introduzione"), QStringLiteral("Passaggio 1"),
                                  QStringLiteral("Passaggio 2"),  QStringLiteral("Passaggio 3"),
                                  QStringLiteral("Passaggio 4"),  QStringLiteral("Riepilogo")};
    QGroupBox *fra[6];
    QVBoxLayout *contenuto[6];
    for (int i = 0; i < 6; ++i) {
        fra[i] = new QGroupBox(didascalie[i], m_passi);
        fra[i]->setObjectName(QStringLiteral("fraStep%1").arg(i));
        // Pages start disabled, and MostraPasso enables the one it shows, so the controls of the
        // other pages stay inactive.
        fra[i]->setEnabled(false);
        contenuto[i] = new QVBoxLayout(fra[i]);
        m_passi->addWidget(fra[i]);
    }

    // Step 0.
    auto *introduzione = new QHBoxLayout;
    auto *imgStep0 = new QLabel(fra[0]);
    imgStep0->setObjectName(QStringLiteral("imgStep0"));
    introduzione->addWidget(imgStep0);
    auto *testoIntro = new QVBoxLayout;
    auto *etcLabel0 = etichetta(QStringLiteral("etcLabel0"), QStringLiteral("Copia di sicurezza"), fra[0]);
    etcLabel0->setFont(grassetto);
    testoIntro->addWidget(etcLabel0);
    m_lblStep0 = etichetta(QStringLiteral("lblStep0"),
                           QStringLiteral("Questa procedura guidata permette di creare una copia di sicurezza dei "
                                          "dati. In caso di errore hardware o eliminazione accidentale dei dati, è "
                                          "possibile utilizzare la copia di sicurezza per ripristinare i dati."),
                           fra[0]);
    testoIntro->addWidget(m_lblStep0);
    testoIntro->addStretch();
    introduzione->addLayout(testoIntro, 1);
    contenuto[0]->addLayout(introduzione);

    // Step 1.
    contenuto[1]->addWidget(etichetta(QStringLiteral("lblStep1"),
                                      QStringLiteral("Selezionare i dati da includere nella copia di sicurezza:"),
                                      fra[1]));
    m_chkStudio = new QCheckBox(QStringLiteral("Backup azienda"), fra[1]);
    m_chkStudio->setObjectName(QStringLiteral("chkStudio"));
    // Ticked before the signals are connected, so chkStudio_Click does not run. It also gives the
    // starting point for the rule that at least one of the two boxes is ticked.
    m_chkStudio->setChecked(true);
    m_chkDocumenti = new QCheckBox(QStringLiteral("Backup documenti standard"), fra[1]);
    m_chkDocumenti->setObjectName(QStringLiteral("chkDocumenti"));
    contenuto[1]->addWidget(m_chkStudio);
    contenuto[1]->addWidget(m_chkDocumenti);
    contenuto[1]->addStretch();

    // Step 2.
    contenuto[2]->addWidget(etichetta(
        QStringLiteral("lblStep2"),
        QStringLiteral("Selezionare la casella di controllo della voce da includere nella copia di sicurezza."),
        fra[2]));
    m_lswElenco = new QTreeWidget(fra[2]);
    m_lswElenco->setObjectName(QStringLiteral("lswElenco"));
    m_lswElenco->setRootIsDecorated(false);
    m_lswElenco->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The cells cannot be edited, which matters because ElencoAziende reads codes and names back
    // from them. The check marks in column 0 still respond to clicks.
    m_lswElenco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lswElenco->setFocusPolicy(Qt::ClickFocus);
    contenuto[2]->addWidget(m_lswElenco, 1);

    // Step 3.
    contenuto[3]->addWidget(etichetta(QStringLiteral("lblStep3"),
                                      QStringLiteral("Indicare il percorso di destinazione su cui memorizzare i dati "
                                                     "della copia di sicurezza."),
                                      fra[3]));
    contenuto[3]->addWidget(
        etichetta(QStringLiteral("etcLabel2"), QStringLiteral("Cartella di destinazione del backup:"), fra[3]));
    auto *riga = new QHBoxLayout;
    m_txtTarget = new QLineEdit(fra[3]);
    m_txtTarget->setObjectName(QStringLiteral("txtTarget"));
    auto *cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), fra[3]);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    riga->addWidget(m_txtTarget, 1);
    riga->addWidget(cmdSfoglia);
    contenuto[3]->addLayout(riga);
    auto *etcLabel1 = etichetta(QStringLiteral("etcLabel1"), QStringLiteral("Tipo di supporto per il backup:"), fra[3]);
    m_lstSupporto = new QComboBox(fra[3]);
    m_lstSupporto->setObjectName(QStringLiteral("lstSupporto"));
    // The only kind of support offered. The combo box is hidden at the end of the constructor, yet
    // its text still appears in the summary on page 5.
    m_lstSupporto->addItem(QStringLiteral("Disco fisso, disco rimovibile o altro tipo di supporto"));
    contenuto[3]->addWidget(etcLabel1);
    contenuto[3]->addWidget(m_lstSupporto);
    contenuto[3]->addStretch();

    // Step 4.
    contenuto[4]->addWidget(etichetta(QStringLiteral("lblStep4"),
                                      QStringLiteral("Inserire un breve testo descrittivo da includere nella copia di "
                                                     "sicurezza. E' possibile inserire un commento di lunghezza "
                                                     "massima 256 caratteri."),
                                      fra[4]));
    m_txtNote = new QPlainTextEdit(fra[4]);
    m_txtNote->setObjectName(QStringLiteral("txtNote"));
    contenuto[4]->addWidget(m_txtNote, 1);
    // The number in this starting text is written by hand; txtNote_Change replaces it with one
    // worked out from LunghezzaCommento at the first change, so the two have to agree.
    m_etcLabel3 = etichetta(QStringLiteral("etcLabel3"), QStringLiteral("(caratteri disponibili: 256)"), fra[4]);
    contenuto[4]->addWidget(m_etcLabel3);

    // Step 5.
    auto *riepilogo = new QHBoxLayout;
    auto *imgStep1 = new QLabel(fra[5]);
    imgStep1->setObjectName(QStringLiteral("imgStep1"));
    riepilogo->addWidget(imgStep1);
    auto *testoFine = new QVBoxLayout;
    testoFine->addWidget(etichetta(QStringLiteral("lblStep5"),
                                   QStringLiteral("Completamento della copia di sicurezza guidata."), fra[5]));
    // Nothing is written before Fine: the page says what Fine will do.
    testoFine->addWidget(etichetta(QStringLiteral("etcLabel4"),
                                   QStringLiteral("La copia di sicurezza verrà creata con le seguenti impostazioni:"),
                                   fra[5]));
    const QString voci[] = {QStringLiteral("Dati:"), QStringLiteral("Supporto:"), QStringLiteral("Destinazione:"),
                            QStringLiteral("Commento:")};
    for (int i = 0; i < 4; ++i) {
        auto *r = new QHBoxLayout;
        r->addWidget(new QLabel(voci[i], fra[5]));
        m_etcInfo[i] = new QLabel(fra[5]);
        m_etcInfo[i]->setObjectName(QStringLiteral("etcInfo%1").arg(i));
        m_etcInfo[i]->setWordWrap(true);
        r->addWidget(m_etcInfo[i], 1);
        testoFine->addLayout(r);
    }
    m_etcLabel5 = etichetta(QStringLiteral("etcLabel5"),
                            QStringLiteral("Scegliere Fine per iniziare la copia di sicurezza, Indietro per modificare "
                                           "le impostazioni oppure Annulla per terminare senza eseguire la copia."),
                            fra[5]);
    testoFine->addWidget(m_etcLabel5);
    m_etcComp =
        etichetta(QStringLiteral("etcComp"), QStringLiteral("Attendere prego, compattazione in corso..."), fra[5]);
    m_etcComp->setVisible(false);
    testoFine->addWidget(m_etcComp);
    testoFine->addStretch();
    riepilogo->addLayout(testoFine, 1);
    contenuto[5]->addLayout(riepilogo);

    // Navigation.
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    // Entry 0 is a filler, so that the position in the array equals the number cmdNav_Click
    // receives: 1 cancels, 2 goes back, 3 goes forward and 4 finishes.
    const QString testi[] = {QString(), QStringLiteral("Annulla"), QStringLiteral("< &Indietro"),
                             QStringLiteral("&Avanti >"), QStringLiteral("&Fine")};
    for (int i = 1; i <= 4; ++i) {
        m_cmdNav[i] = new QPushButton(testi[i], this);
        m_cmdNav[i]->setObjectName(QStringLiteral("cmdNav%1").arg(i));
        // Keeps a button from becoming the default just by having the focus. Which button Enter
        // presses is left to MostraPasso.
        m_cmdNav[i]->setAutoDefault(false);
        pulsanti->addWidget(m_cmdNav[i]);
        // The number is captured by value, because the loop variable no longer exists when the
        // button is clicked.
        connect(m_cmdNav[i], &QPushButton::clicked, this,
                [this, i] { GuardiaEventi::Esegui([&] { cmdNav_Click(i); }, ModoGestori); });
    }
    principale->addLayout(pulsanti);

    connect(cmdSfoglia, &QPushButton::clicked, this,
            [this] { GuardiaEventi::Esegui([this] { cmdSfoglia_Click(); }, ModoGestori); });
    connect(m_chkStudio, &QCheckBox::toggled, this,
            [this] { GuardiaEventi::Esegui([this] { chkStudio_Click(); }, ModoGestori); });
    connect(m_chkDocumenti, &QCheckBox::toggled, this,
            [this] { GuardiaEventi::Esegui([this] { chkDocumenti_Click(); }, ModoGestori); });
    connect(m_lswElenco, &QTreeWidget::itemChanged, this, [this] {
        // Ticking or clearing a company makes the composed comment out of date, so it is emptied.
        // Changes made while RiempiElenco fills the rows are left out through m_inCambio.
        if (!m_inCambio)
            m_txtNote->clear();
    });
    connect(m_txtNote, &QPlainTextEdit::textChanged, this, [this] { txtNote_Change(); });

    Twip::DimensionaECentra(this, 9000, 6300);

    // Loading.
    etcLabel1->setVisible(false);
    m_lstSupporto->setVisible(false);
    // Proposes the destination that Fine stored last time; VerificaPasso still checks it, since
    // the folder may have gone since then.
    m_txtTarget->setText(Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ValoreBackup));
    if (imgStep0->pixmap().isNull() == false)
        imgStep1->setPixmap(imgStep0->pixmap());
    m_lblStep0->setText(m_lblStep0->text() + QStringLiteral("\n\n\nPer proseguire scegliere Avanti, per terminare "
                                                            "Annulla."));
    const QString documenti = tg::Percorso(tg::PercorsoDocumenti);
    // Standard documents can be chosen only if their folder holds at least one .rtf file. The
    // empty path is tested first because QDir takes an empty path as the current folder, which
    // would then be searched instead.
    m_chkDocumenti->setEnabled(!documenti.isEmpty() &&
                               !QDir(documenti).entryList({QStringLiteral("*.rtf")}, QDir::Files).isEmpty());
    m_passi->setCurrentIndex(0);
    MostraPasso(0);
}

// Returns every row, ticked or not, with the choice in the third value, so callers must test it.
// The column numbers match those RiempiElenco writes: code in 1, name in 2, check mark in 0.
QList<mBackupRestore::VoceAzienda> frmWizard::ElencoAziende() const
{
    QList<mBackupRestore::VoceAzienda> elenco;
    for (int i = 0; i < m_lswElenco->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *voce = m_lswElenco->topLevelItem(i);
        elenco.append({voce->text(1), voce->text(2), voce->checkState(0) == Qt::Checked});
    }
    return elenco;
}

void frmWizard::MostraPasso(int passo)
{
    // Pages 0 to 3 leave the flag as it was. That is enough, because page 5 can be left backwards
    // only to page 4, which turns it off, so Fine is available on page 5 alone.
    if (passo == 4)
        m_fineAttivo = false;
    else if (passo == 5)
        m_fineAttivo = true;
    // The old page must be disabled before the index changes, because currentWidget() means the
    // new page right afterwards.
    m_passi->currentWidget()->setEnabled(false);
    m_passi->setCurrentIndex(passo);
    m_passi->currentWidget()->setEnabled(true);
    m_passo = passo;

    m_cmdNav[2]->setEnabled(passo > 0);
    m_cmdNav[3]->setEnabled(passo < 5);
    m_cmdNav[4]->setEnabled(m_fineAttivo);
    // Enter moves forward on pages 0 to 4; the case for page 5 below hands this role to the Fine
    // button.
    m_cmdNav[3]->setDefault(true);

    switch (passo) {
    case 0:
        setWindowTitle(QStringLiteral("Copia di sicurezza guidata"));
        break;
    case 1:
        m_etcTitle->setText(QStringLiteral("Selezione copia di sicurezza"));
        m_etcInformazioni->setText(
            QStringLiteral("E' possibile specificare gli elementi di cui eseguire la copia di sicurezza."));
        break;
    case 2:
        m_etcTitle->setText(QStringLiteral("Elementi di cui eseguire la copia di sicurezza"));
        m_etcInformazioni->setText(
            QStringLiteral("E' possibile eseguire la copia di sicurezza di una qualsiasi delle voci elencate."));
        // The list is rebuilt only after a change to the company box has asked for it. Going back
        // and forth otherwise keeps the ticks the user has set.
        if (m_riempiElenco && m_chkStudio->isChecked())
            RiempiElenco();
        m_riempiElenco = false;
        m_lswElenco->setFocus();
        break;
    case 3:
        m_etcTitle->setText(QStringLiteral("Destinazione copia di sicurezza"));
        m_etcInformazioni->setText(
            QStringLiteral("I dati di backup verranno memorizzati nel supporto di destinazione specificato."));
        break;
    case 4:
        m_etcTitle->setText(QStringLiteral("Descrizione copia di sicurezza"));
        m_etcInformazioni->setText(
            QStringLiteral("E' possibile aggiungere un commento descrittivo associato alla copia di sicurezza."));
        // A comment is composed only when there is none, so text typed by the user survives a trip
        // to another page and back. After a change of selection the box is empty and a new text is
        // written.
        if (m_txtNote->toPlainText().isEmpty())
            ComponiCommento();
        m_txtNote->moveCursor(QTextCursor::End);
        m_txtNote->setFocus();
        break;
    case 5: {
        QString dati;
        // With both boxes ticked this gives "Backup azienda - Backup documenti standard". The text
        // is more than display: Fine reads it back from the label and passes it to
        // CreaCopiaSicurezza, so changing a caption changes that argument too.
        if (m_chkStudio->isChecked() && m_chkDocumenti->isChecked())
            dati = m_chkStudio->text() + QStringLiteral(" - ") + m_chkDocumenti->text();
        else if (m_chkStudio->isChecked())
            dati = m_chkStudio->text();
        else if (m_chkDocumenti->isChecked())
            dati = m_chkDocumenti->text();
        m_etcInfo[0]->setText(dati);
        m_etcInfo[1]->setText(m_lstSupporto->currentText());
        m_etcInfo[2]->setText(m_txtTarget->text());
        // The comment is free text typed by the user, so it is shown literally and not interpreted
        // as rich text.
        m_etcInfo[3]->setTextFormat(Qt::PlainText);
        m_etcInfo[3]->setText(m_txtNote->toPlainText());
        m_cmdNav[4]->setDefault(true);
        m_cmdNav[4]->setFocus();
        break;
    }
    default:
        break;
    }
}

void frmWizard::RiempiElenco()
{
    // Raised while rows are added, because setting texts and check marks fires itemChanged, and
    // each of those signals would empty the comment.
    m_inCambio = true;
    // Earlier ticks are lost here; after a refill only the company in line is ticked.
    m_lswElenco->clear();
    m_lswElenco->setColumnCount(3);
    m_lswElenco->setHeaderLabels({QString(), QStringLiteral("Codice"), QStringLiteral("Descrizione Azienda")});
    const QString inLinea = mDittaInLinea::CodiceAziendaInLinea();
    for (const auto &azienda : mBackupRestore::AziendeCatalogo()) {
        auto *voce = new QTreeWidgetItem(m_lswElenco);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setText(1, azienda.codice);
        voce->setText(2, azienda.nome);
        // The comparison uses the text stored in the row, the same text ElencoAziende later
        // returns as the code.
        const bool inLineaVoce = voce->text(1) == inLinea;
        voce->setCheckState(0, inLineaVoce ? Qt::Checked : Qt::Unchecked);
        if (inLineaVoce) {
            m_lswElenco->setCurrentItem(voce);
            m_lswElenco->scrollToItem(voce);
        }
    }
    m_lswElenco->setColumnWidth(0, Twip::Pixel(this, 350, 0).width() + 16);
    m_lswElenco->resizeColumnToContents(1);
    m_lswElenco->resizeColumnToContents(2);
    // Lowered only when the rows are complete; if it stayed up, the user's own ticks would no
    // longer clear the comment.
    m_inCambio = false;
}

// Writes one line for each ticked company and one for the documents. Company AB named Prova, saved
// with the documents, gives "Azienda AB Prova" and then "Documenti standard".
void frmWizard::ComponiCommento()
{
    QString commento;
    if (m_chkStudio->isChecked())
        for (const auto &v : ElencoAziende())
            if (v.scelta)
                commento += QStringLiteral("Azienda ") + v.codice + QLatin1Char(' ') + v.nome + Acapo;
    if (m_chkDocumenti->isChecked())
        commento += QStringLiteral("Documenti standard") + Acapo;
    // Cut to the limit before it enters the box, whatever the number of companies. Each line end
    // counts as two characters in this cut.
    m_txtNote->setPlainText(commento.left(LunghezzaCommento));
}

// Tells whether the current page may be left forwards. Only pages 2 and 3 set conditions; the
// others pass, including page 5 when Fine is pressed.
bool frmWizard::VerificaPasso()
{
    // This page is skipped when companies are not part of the backup, so a ticked company can be
    // demanded here without exception.
    if (m_passo == 2) {
        for (const auto &v : ElencoAziende())
            if (v.scelta)
                return true;
        tqSistema::Messaggio(QStringLiteral("E' obbligatorio selezionare almeno un'azienda!"), tqSistema::vbCritical,
                             QStringLiteral("Avvertimento"));
        return false;
    }
    if (m_passo != 3)
        return true;
    const QString destinazione = m_txtTarget->text().trimmed();
    // The trimmed path is written back, so the summary and Fine use exactly the text that was
    // checked.
    m_txtTarget->setText(destinazione);
    bool valida = !destinazione.isEmpty();
    if (valida) {
        const QFileInfo info(destinazione);
        // An existing folder is accepted as it is. For the rest, exists() is false for a link
        // whose target is missing, which is why links are tested separately. Only a name that is
        // truly free leads to the question, and on a yes mkpath creates any missing parent folders
        // too.
        if (!info.isDir()) {
            // A file in the way is no destination.
            if (info.exists() || info.isSymLink())
                valida = false;
            else if (tqSistema::Messaggio(QStringLiteral("La cartella destinazione specificata '") + destinazione +
                                              QStringLiteral("' non esiste! Si desidera crearla ?"),
                                          tqSistema::vbYesNo + tqSistema::vbInformation,
                                          QStringLiteral("Attenzione")) != tqSistema::vbYes)
                valida = false;
            else
                valida = QDir().mkpath(destinazione);
        }
    }
    if (!valida) {
        tqSistema::Messaggio(QStringLiteral("Occorre inserire un percorso destinazione valido!"), tqSistema::vbCritical,
                             QStringLiteral("Avvertimento"));
        // The folder chooser opens straight after the refusal, but the method still returns false:
        // the new path is checked when the user presses Avanti again.
        cmdSfoglia_Click();
    }
    return valida;
}

void frmWizard::cmdNav_Click(int indice)
{
    switch (indice) {
    case 1:
        reject();
        break;
    case 2:
        // Going back mirrors the jump made forwards: without companies, page 3 returns to page 1
        // because page 2 was never shown. Otherwise the step is one page.
        if (m_passo > 0)
            MostraPasso(m_passo == 3 && !m_chkStudio->isChecked() ? 1 : m_passo - 1);
        break;
    case 3:
        // The check comes first, so a refused page stays open. From page 1 without companies the
        // next page is 3, past the company list; with them it is 2.
        if (m_passo < 5 && VerificaPasso())
            MostraPasso(m_passo == 1 && !m_chkStudio->isChecked() ? 3 : m_passo + 1);
        break;
    case 4:
        if (m_fineAttivo && VerificaPasso())
            Fine();
        break;
    default:
        break;
    }
}

void frmWizard::Fine()
{
    // The buttons are disabled before processEvents, so that a click already waiting cannot cancel
    // the window or start a second backup.
    for (int i = 1; i <= 4; ++i)
        m_cmdNav[i]->setEnabled(false);
    m_etcComp->setVisible(true);
    m_etcLabel5->setVisible(false);
    QCoreApplication::processEvents();
    hide();
    const QString destinazione = m_txtTarget->text();
    // Stored before the copy starts, so the destination is proposed again next time even if this
    // backup fails.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, ValoreBackup, destinazione);
    // The company in line is closed for the duration of the copy. The matching ApriAzienda stands
    // after the catch block, so it is reached after success and after a caught failure.
    mDittaInLinea::ChiudiAzienda(false, true);
    try {
        QString archivio;
        // The method fills archivio with the name of the archive that the message shows. A false
        // result brings no message here, while an exception is reported below.
        if (ComandiCopie::CreaCopiaSicurezza(m_etcInfo[0]->text(), destinazione, m_txtNote->toPlainText(),
                                             m_chkStudio->isChecked(), m_chkDocumenti->isChecked(), ElencoAziende(),
                                             ServiziAzienda::Principale().Finestra(), &archivio))
            tqSistema::Messaggio(QStringLiteral("Copia di sicurezza completata con successo nell'archivio '") +
                                     QDir::toNativeSeparators(archivio) + QStringLiteral("'."),
                                 tqSistema::vbInformation, windowTitle());
    } catch (const std::exception &e) {
        // Turning the exception into a message here lets the method go on to reopen the company;
        // if it left the method, the company would stay closed.
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbCritical, QStringLiteral("Errore"));
    }
    mDittaInLinea::ApriAzienda(true);
    m_etcComp->setVisible(false);
    m_etcLabel5->setVisible(true);
    // The window ends as accepted even when the backup failed, so the dialog's result says nothing
    // about whether an archive was made.
    accept();
}

void frmWizard::cmdSfoglia_Click()
{
    const QString cartella = SfogliaCartelle::Scegli(this, m_txtTarget->text());
    // An empty result leaves the path already in the box untouched.
    if (!cartella.isEmpty())
        m_txtTarget->setText(cartella);
}

// Keeps at least one kind of data selected: clearing this box while the other is clear ticks the
// other. That change runs chkDocumenti_Click inside this call, which finds a ticked box and
// changes neither.
void frmWizard::chkStudio_Click()
{
    if (!m_chkStudio->isChecked() && !m_chkDocumenti->isChecked())
        m_chkDocumenti->setChecked(true);
    m_txtNote->clear();
    // Asks MostraPasso to rebuild the list the next time page 2 opens, so the companies ticked
    // before are not kept.
    m_riempiElenco = true;
}

// The counterpart of chkStudio_Click. It does not itself ask for a new list, so the ticked
// companies remain; if it has to tick the company box, that box's handler makes the request.
void frmWizard::chkDocumenti_Click()
{
    if (!m_chkStudio->isChecked() && !m_chkDocumenti->isChecked())
        m_chkStudio->setChecked(true);
    m_txtNote->clear();
}

// Enforces the length after the fact: the change is already in the box, and the excess at the end
// is cut away, whether it was typed or pasted.
void frmWizard::txtNote_Change()
{
    const QString testo = m_txtNote->toPlainText();
    if (testo.size() > LunghezzaCommento) {
        // Past the limit nothing more can be typed.
        QSignalBlocker blocco(m_txtNote);
        // Replacing the text would fire textChanged and enter this method again; the blocker above
        // prevents that until the end of this block. The cursor is then moved to the end, since
        // setting the text puts it back at the start.
        m_txtNote->setPlainText(testo.left(LunghezzaCommento));
        m_txtNote->moveCursor(QTextCursor::End);
    }
    // Counts what is in the box after a possible cut, so the figure does not go below zero. With a
    // limit of 256, ten characters leave 246, and a text that was cut leaves 0.
    m_etcLabel3->setText(
        QStringLiteral("(caratteri disponibili: %1)").arg(LunghezzaCommento - int(m_txtNote->toPlainText().size())));
}
