/*
 * Leads the user through four pages and hands the chosen source to ImportazioneQuintar. The
 * constructor builds the pages once; MostraPassaggio changes page and decides which buttons work,
 * with m_passo remembering the place. The search of page 3 lists the volumes and added folders
 * that hold the data. Ticking a row also makes it the current one, which the summary and the run
 * read. m_guardia keeps the list's signals from acting while code changes the rows.
 */
#include "exchange/frmWizardImporta.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "companies/SfogliaCartelle.h"
#include "database/mDittaInLinea.h"
#include "exchange/ImportazioneQuintar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString frmWizardImporta::MessaggioSelezione = QStringLiteral("E' obbligatorio effettuare una selezione!");

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The replaceable source of places, in a function-local static so that it exists at its first use.
// While it is empty, CercaOrigini falls back on VolumiMontati.
frmWizardImporta::Volumi &VolumiInUso()
{
    static frmWizardImporta::Volumi v;
    return v;
}

// The mounted volumes that are ready, by their root.
QStringList VolumiMontati()
{
    QStringList r;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            r << v.rootPath();
    return r;
}

QLabel *Etichetta(QWidget *p, const char *nome, const QString &testo = QString())
{
    auto *l = new QLabel(testo, p);
    l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    return l;
}

// A fixed picture, at its own size.
QLabel *Immagine(QWidget *p, const char *nome, const QPixmap &immagine)
{
    auto *l = new QLabel(p);
    l->setObjectName(QString::fromLatin1(nome));
    l->setPixmap(immagine);
    l->setFixedSize(immagine.size());
    return l;
}

} // namespace

const QString frmWizardImporta::ImmagineLaterale = QStringLiteral(":/scambio/ImportazioneLaterale.png");
const QString frmWizardImporta::ImmagineTestata = QStringLiteral(":/scambio/ImportazioneTestata.png");

// Swaps the source of places and gives back the former one, so that a caller can restore it. It
// acts on the next search of every window of the process, not on one instance.
frmWizardImporta::Volumi frmWizardImporta::ImpostaVolumi(Volumi volumi)
{
    Volumi precedente = VolumiInUso();
    VolumiInUso() = std::move(volumi);
    return precedente;
}

frmWizardImporta::frmWizardImporta(QWidget *proprietario) : QDialog(proprietario)
{
    // The pictures live in this library's resources, which a static library
    // registers only when asked.
    static const bool risorse = [] {
        Q_INIT_RESOURCE(frmWizardImporta);
        return true;
    }();
    Q_UNUSED(risorse);
    setObjectName(QStringLiteral("frmWizardImporta"));
    setWindowTitle(QStringLiteral("Importazione dati guidata"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    // The header of pages 1 and 3: title and description, the picture on the right.
    etcTitle = Etichetta(this, "etcTitle", QStringLiteral("Titolo"));
    QFont grassetto = etcTitle->font();
    grassetto.setBold(true);
    etcTitle->setFont(grassetto);
    etcDescrizione = Etichetta(this, "etcDescrizione", QStringLiteral("Descrizione passaggio"));
    imgBackup = Immagine(this, "imgBackup", QPixmap(ImmagineTestata));
    auto *testata = new QHBoxLayout();
    auto *intestazione = new QVBoxLayout();
    intestazione->addWidget(etcTitle);
    intestazione->addWidget(etcDescrizione);
    testata->addLayout(intestazione, 1);
    testata->addWidget(imgBackup, 0, Qt::AlignRight | Qt::AlignTop);
    v->addLayout(testata);

    m_pagine = new QStackedWidget(this);
    // Adds an empty page named after its number. MostraPassaggio passes the step straight to
    // setCurrentIndex, so the pages must be made in the order 0 to 4.
    const auto pagina = [this](int n) {
        auto *p = new QWidget(m_pagine);
        p->setObjectName(QStringLiteral("fraStep%1").arg(n));
        m_pagine->addWidget(p);
        return p;
    };
    // Page 0: the introduction, its picture down the left side.
    QWidget *p0 = pagina(0);
    auto *h0 = new QHBoxLayout(p0);
    imgStep[0] = Immagine(p0, "imgStep0", QPixmap(ImmagineLaterale));
    h0->addWidget(imgStep[0], 0, Qt::AlignLeft | Qt::AlignTop);
    auto *g0 = new QVBoxLayout();
    h0->addLayout(g0, 1);
    auto *titolo0 = Etichetta(p0, "etclabel0", QStringLiteral("Importazione dati"));
    titolo0->setFont(grassetto);
    lblStep0 = Etichetta(p0, "lblStep0");
    g0->addWidget(titolo0);
    g0->addWidget(lblStep0);
    g0->addStretch();
    // Page 1: the kinds of data, always all three.
    QWidget *p1 = pagina(1);
    auto *g1 = new QVBoxLayout(p1);
    g1->addWidget(
        Etichetta(p1, "lblStep1", QStringLiteral("Selezionare i dati di cui si desidera effettuare l'importazione.")));
    // The boxes are information only: ticked, disabled and not kept in a member. The summary of
    // page 4 writes its own fixed text, which must be changed along with them.
    for (const auto &[nome, testo] :
         {std::pair{"chkArticoli", "Rubrica clienti"}, std::pair{"chkNominativi", "Elenco programmi"},
          std::pair{"chkMagazzino", "Licenze assegnate"}}) {
        auto *c = new QCheckBox(QString::fromUtf8(testo), p1);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(true);
        c->setEnabled(false);
        g1->addWidget(c);
    }
    g1->addStretch();
    // Keeps index 2 occupied; without it setCurrentIndex(3) would show the summary instead of the
    // source page.
    pagina(2); // never shown
    // Page 3: the source.
    QWidget *p3 = pagina(3);
    auto *g3 = new QVBoxLayout(p3);
    lblStep2 = Etichetta(p3, "lblStep2");
    lswElenco = new QTreeWidget(p3);
    lswElenco->setObjectName(QStringLiteral("lswElenco"));
    lswElenco->setRootIsDecorated(false);
    lswElenco->setHeaderLabels({QStringLiteral("Unità"), QStringLiteral("Descrizione")});
    lswElenco->setSortingEnabled(true);
    lswElenco->sortByColumn(0, Qt::AscendingOrder);
    aniRicerca = new QProgressBar(p3);
    aniRicerca->setObjectName(QStringLiteral("aniRicerca"));
    aniRicerca->setRange(0, 0); // a busy indicator while the search runs
    aniRicerca->hide();
    cmdCartella = new QPushButton(QStringLiteral("Aggiungi &cartella..."), p3);
    cmdCartella->setObjectName(QStringLiteral("cmdCartella"));
    g3->addWidget(lblStep2);
    g3->addWidget(lswElenco, 1);
    g3->addWidget(aniRicerca);
    g3->addWidget(cmdCartella, 0, Qt::AlignLeft);
    // Page 4: the summary, with the picture of page 0.
    QWidget *p4 = pagina(4);
    auto *h4 = new QHBoxLayout(p4);
    imgStep[1] = Immagine(p4, "imgStep1", imgStep[0]->pixmap());
    h4->addWidget(imgStep[1], 0, Qt::AlignLeft | Qt::AlignTop);
    auto *g4 = new QGridLayout();
    h4->addLayout(g4, 1);
    auto *titolo4 = Etichetta(p4, "lblStep5", QStringLiteral("Completamento importazione dati guidata."));
    titolo4->setFont(grassetto);
    g4->addWidget(titolo4, 0, 0, 1, 2);
    g4->addWidget(Etichetta(p4, "etclabel4",
                            QStringLiteral("L'importazione dati guidata è stata completata e sono state specificate "
                                           "le seguenti impostazioni:")),
                  1, 0, 1, 2);
    const char *nomiInfo[] = {"etcInfo0", "etcInfo1", "etcInfo2"};
    for (int i = 0; i < 3; ++i)
        etcInfo[i] = Etichetta(p4, nomiInfo[i]);
    g4->addWidget(Etichetta(p4, "etcCaption1", QStringLiteral("Origine dati")), 2, 0);
    g4->addWidget(etcInfo[1], 2, 1);
    g4->addWidget(Etichetta(p4, "etcCaption2", QStringLiteral("Dati magazzino")), 3, 0);
    g4->addWidget(etcInfo[2], 3, 1);
    g4->addWidget(Etichetta(p4, "etcCaption0", QStringLiteral("Dati da importare")), 4, 0, Qt::AlignTop);
    g4->addWidget(etcInfo[0], 4, 1);
    etclabel5 = Etichetta(p4, "etclabel5",
                          QStringLiteral("Scegliere Fine per iniziare l'importazione dati, Indietro per modificare le "
                                         "impostazioni oppure Annulla per terminare senza eseguire l'importazione."));
    g4->addWidget(etclabel5, 5, 0, 1, 2);
    barProgress = new QProgressBar(p4);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->hide();
    g4->addWidget(barProgress, 6, 0, 1, 2);
    g4->setRowStretch(7, 1);
    g4->setColumnStretch(1, 1);
    v->addWidget(m_pagine, 1);

    auto *nav = new QHBoxLayout();
    nav->addStretch();
    // Place 0 is empty because the buttons count from 1: cancel, back, next, finish. cmdNav[0]
    // stays null and must not be used.
    const char *testi[] = {"", "Annulla", "< &Indietro", "&Avanti >", "&Fine"};
    for (int i = 1; i <= 4; ++i) {
        cmdNav[i] = new QPushButton(QString::fromLatin1(testi[i]), this);
        cmdNav[i]->setObjectName(QStringLiteral("cmdNav%1").arg(i));
        nav->addWidget(cmdNav[i]);
    }
    v->addLayout(nav);

    connect(cmdNav[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdNav[2], &QPushButton::clicked, this, [this] { MostraPassaggio(m_passo - 1, 1); });
    // VerificaPassaggio answers true to refuse, hence the negation.
    connect(cmdNav[3], &QPushButton::clicked, this, [this] {
        if (!VerificaPassaggio())
            MostraPassaggio(m_passo + 1, 2);
    });
    connect(cmdNav[4], &QPushButton::clicked, this, [this] {
        if (!VerificaPassaggio())
            tqSistema::SenzaEccezioni([this] { EseguiImportazione(); });
    });
    // itemChanged comes from the box, itemClicked from a click anywhere on the row, so a click on
    // the text ticks the row too. When both arrive for one click, the second call leaves the same
    // result.
    connect(lswElenco, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *r, int) { Spunta(r); });
    connect(lswElenco, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *r, int) { Spunta(r); });
    connect(cmdCartella, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { AggiungiCartella(); }); });

    // Must come last: it uses the labels, the list and the buttons made above.
    MostraPassaggio(0, 0);
}

frmWizardImporta::~frmWizardImporta() = default;

// Shows a page and sets buttons and texts for it. The direction is 0 at the start, 1 going back, 2
// going forward; it decides how page 2 is skipped and whether the sources are searched. Nothing is
// verified here, so a caller going forward must ask VerificaPassaggio first.
void frmWizardImporta::MostraPassaggio(int passo, int direzione)
{
    // Back from 3 asks for 2 and lands on 1; forward from 1 asks for 2 and lands on 3.
    if (passo == 2)
        passo = direzione == 1 ? 1 : 3;
    passo = qBound(0, passo, 4);
    // The source may be changed here, so Fine stays disabled until the summary is shown again.
    if (passo == 3)
        m_fine = false;
    if (passo == 4)
        m_fine = true;
    // Kept before m_passo is overwritten: page 3 must know whether it was reached from the
    // summary.
    const int precedente = m_passo;
    m_passo = passo;
    m_pagine->setCurrentIndex(passo);
    cmdNav[2]->setEnabled(passo != 0);
    cmdNav[3]->setEnabled(passo != 4);
    cmdNav[4]->setEnabled(m_fine);
    cmdNav[1]->setEnabled(true);
    cmdNav[3]->setDefault(true);
    cmdNav[4]->setDefault(false);
    switch (passo) {
    case 0:
        setWindowTitle(QStringLiteral("Importazione dati guidata"));
        lblStep0->setText(QStringLiteral("Questa procedura guidata permette di importare i dati relativi alla "
                                         "fatturazione e alla gestione del magazzino dal programma 'Quintar - "
                                         "Gestione vendite' versione MS-Dos.") +
                          CrLf + CrLf + QStringLiteral("ATTENZIONE!!! I DATI ATTUALI SARANNO PERDUTI:") + CrLf +
                          QStringLiteral("i dati da importare selezionati non verranno accodati a quelli già "
                                         "esistenti, ma li sostituiranno del tutto.") +
                          CrLf + CrLf + CrLf +
                          QStringLiteral("Per proseguire scegliere Avanti, per terminare Annulla."));
        break;
    case 1:
        etcTitle->setText(QStringLiteral("Selezione dati"));
        etcDescrizione->setText(
            QStringLiteral("E' possibile specificare il tipo dati di cui eseguire l'importazione."));
        break;
    case 3:
        etcTitle->setText(QStringLiteral("Selezione dati da importare"));
        etcDescrizione->setText(
            QStringLiteral("E' possibile selezionare il magazzino di cui effettuare l'importazione."));
        // A search clears the list and the user's tick, so going back from the summary keeps the
        // rows. Coming forward from page 1 searches anew and forgets an earlier choice.
        if (direzione == 2 && precedente != 4)
            CercaOrigini();
        lswElenco->setFocus();
        break;
    case 4: {
        etcInfo[0]->setText(QStringLiteral("Rubrica clienti") + CrLf + QStringLiteral("Elenco programmi") + CrLf +
                            QStringLiteral("Licenze assegnate") + CrLf);
        // The summary reads the current row, not the tick; Spunta sets both together. With no
        // current row the two texts are empty.
        QTreeWidgetItem *r = lswElenco->currentItem();
        etcInfo[1]->setText(r ? r->text(0) : QString());
        etcInfo[2]->setText(r ? r->text(1) : QString());
        cmdNav[3]->setDefault(false);
        cmdNav[4]->setDefault(true);
        cmdNav[4]->setFocus();
        break;
    }
    default:
        break;
    }
    // Pages 0 and 4 cover the header.
    etcTitle->setVisible(passo == 1 || passo == 3);
    etcDescrizione->setVisible(passo == 1 || passo == 3);
    imgBackup->setVisible(passo == 1 || passo == 3);
}

bool frmWizardImporta::VerificaPassaggio()
{
    if (m_passo != 3)
        return false;
    for (int i = 0; i < lswElenco->topLevelItemCount(); ++i)
        if (lswElenco->topLevelItem(i)->checkState(0) == Qt::Checked)
            return false;
    tqSistema::Messaggio(MessaggioSelezione, tqSistema::vbCritical, QStringLiteral("Avvertimento"));
    return true;
}

// Rebuilds the list from the places in use and the folders added by hand, keeping those for which
// CartellaDati gives a folder. Earlier ticks are dropped, so the page refuses to go on until a row
// is ticked.
void frmWizardImporta::CercaOrigini()
{
    lblStep2->setText(QStringLiteral("Attendere prego, ricerca dati Quintar in corso..."));
    aniRicerca->show();
    lswElenco->hide();
    // The search blocks the event loop, so the waiting text and the indicator must be painted now.
    // User input is held back, or a click could change page before the search begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // setCheckState raises itemChanged even when code calls it; without the guard Spunta would
    // tick each row as it is added.
    m_guardia = true;
    lswElenco->clear();
    QStringList luoghi = VolumiInUso() ? VolumiInUso()() : VolumiMontati();
    luoghi << m_cartelleAggiunte;
    for (const QString &luogo : std::as_const(luoghi)) {
        if (ImportazioneQuintar::CartellaDati(luogo).isEmpty())
            continue;
        auto *r = new QTreeWidgetItem(lswElenco, {luogo, QStorageInfo(luogo).displayName()});
        r->setFlags(r->flags() | Qt::ItemIsUserCheckable);
        r->setCheckState(0, Qt::Unchecked);
    }
    lswElenco->header()->resizeSections(QHeaderView::ResizeToContents);
    m_guardia = false;

    aniRicerca->hide();
    lswElenco->show();
    lblStep2->setText(QStringLiteral("Selezionare la casella di controllo di ogni elemento da importare."));
    lswElenco->setFocus();
}

// Makes this the only ticked row, so the boxes behave like radio buttons. Clicking the box of the
// ticked row does not clear it: the change arrives here and the tick is set again.
void frmWizardImporta::Spunta(QTreeWidgetItem *riga)
{
    if (m_guardia || !riga)
        return;
    // Each setCheckState below raises itemChanged again; the flag makes those nested calls return
    // at once.
    m_guardia = true;
    for (int i = 0; i < lswElenco->topLevelItemCount(); ++i) {
        QTreeWidgetItem *r = lswElenco->topLevelItem(i);
        r->setCheckState(0, r == riga ? Qt::Checked : Qt::Unchecked);
    }
    lswElenco->setCurrentItem(riga);
    lswElenco->scrollToItem(riga);
    m_guardia = false;
}

// Remembers a folder chosen by hand and searches again, which drops the present tick. A folder
// without data is remembered too, and is looked at again in later searches of this window.
void frmWizardImporta::AggiungiCartella()
{
    const QString cartella = SfogliaCartelle::Scegli(this, QString());
    if (cartella.isEmpty())
        return;
    if (!m_cartelleAggiunte.contains(cartella))
        m_cartelleAggiunte << cartella;
    CercaOrigini();
}

// Runs the import from the current row's path into the company in line, then closes the window.
// After an Errore the window still closes with accept, so a caller learns of success from
// Eseguita, not from the dialog's result.
void frmWizardImporta::EseguiImportazione()
{
    QTreeWidgetItem *r = lswElenco->currentItem();
    if (!r)
        return;
    for (int i : {1, 2, 3})
        cmdNav[i]->hide();
    cmdNav[4]->setEnabled(false);
    cmdNav[4]->setText(QStringLiteral("&Chiudi"));
    barProgress->show();
    ImportazioneQuintar::Esito esito;
    try {
        esito = ImportazioneQuintar::Esegui(
            mDittaInLinea::CodiceAziendaInLinea(), mDittaInLinea::NomeAziendaInLinea(), r->text(0),
            [this](const QString &t) { etclabel5->setText(t); },
            [this](int fatto, int totale) {
                // The maximum goes first, because the bar ignores a value above the one it has.
                barProgress->setMaximum(totale);
                barProgress->setValue(fatto);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        // Reached only when Esegui has returned; an exception leaves the flag false.
        m_eseguita = true;
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical, QStringLiteral("Errore"));
    }
    barProgress->hide();
    // esito is declared outside the try, so after an exception it is still empty and this message
    // is skipped.
    if (!esito.rifiutate.isEmpty()) {
        QString testo = QStringLiteral("Le seguenti righe non sono state importate:") + CrLf + CrLf;
        for (const QString &riga : std::as_const(esito.rifiutate))
            testo += riga + CrLf;
        tqSistema::Messaggio(testo, tqSistema::vbExclamation, windowTitle());
    }
    accept();
}
