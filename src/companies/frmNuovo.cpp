#include "companies/frmNuovo.h"

#include "common/tqSistema.h"
#include "companies/ArchivioAziende.h"
#include "database/CatalogoAziende.h"
#include "database/mStruttureMDB.h"
#include "framework/tqExplorerBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

frmNuovo::frmNuovo(QWidget *parent)
    : FinestraSchedaAzienda(QStringLiteral("frmNuovo"), ArchivioAziende::TitoloNuovo, 9000, 4800, parent)
{
    m_griglia->addWidget(etichetta(QStringLiteral("etcLabel0"), QStringLiteral("Sigla")), 0, 0);
    txtSigla = new QLineEdit(m_card);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    txtSigla->setMaxLength(CatalogoAziende::LunghezzaCodice);
    LegaSigla(txtSigla);
    m_griglia->addWidget(txtSigla, 0, 1);
    m_griglia->addWidget(etichetta(QStringLiteral("etcLabel1"), QStringLiteral("Denominazione")), 1, 0);
    txtDenominazione = new QLineEdit(m_card);
    txtDenominazione->setObjectName(QStringLiteral("txtDenominazione"));
    txtDenominazione->setMaxLength(CatalogoAziende::LunghezzaDescrizione);
    txtDenominazione->installEventFilter(this);
    m_griglia->addWidget(txtDenominazione, 1, 1);
    chkStudio = new QCheckBox(QStringLiteral("Metti in linea l'azienda"), m_card);
    chkStudio->setObjectName(QStringLiteral("chkStudio"));
    m_griglia->addWidget(chkStudio, 2, 1);
    m_griglia->setColumnStretch(1, 1);
    m_griglia->setRowStretch(3, 1);
    creaFrame();
}

bool frmNuovo::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The name never holds "§", which separates code and name in the recent-companies list.
    if (oggetto == txtDenominazione && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->text().contains(QStringLiteral("§")))
        return true;
    return FinestraSchedaAzienda::eventFilter(oggetto, evento);
}

void frmNuovo::InizializzaForm(QString &, quint8 &nInput)
{
    nInput = 3;
}

void frmNuovo::InizializzaInput(DatiScheda &aDati)
{
    aDati[0].ControlloAssociato(txtSigla);
    aDati[0].Etichetta(QStringLiteral("Sigla"));
    aDati[0].TipoInput(cDato::InputCodice);
    aDati[0].LunghezzaMassima(CatalogoAziende::LunghezzaCodice);
    aDati[0].Obbligatorio(true);
    aDati[0].Maiuscolo(true);
    aDati[1].ControlloAssociato(txtDenominazione);
    aDati[1].Etichetta(QStringLiteral("Denominazione"));
    aDati[1].TipoInput(cDato::InputTesto);
    aDati[1].LunghezzaMassima(CatalogoAziende::LunghezzaDescrizione);
    aDati[1].Obbligatorio(true);
    aDati[2].ControlloAssociato(chkStudio);
    aDati[2].Etichetta(QStringLiteral("Metti in linea l'azienda"));
    aDati[2].PulsanteInvio(true);
}

void frmNuovo::SchedaAzzera(DatiScheda &, QString &)
{
    chkStudio->setChecked(true);
}

void frmNuovo::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo != 0 && nControllo != tqFrame::TuttaLaScheda)
        return;
    const QString codice = txtSigla->text().trimmed();
    // The code names the company's folder: one that cannot is refused here.
    if (!codice.isEmpty() && !mStruttureMDB::CodiceAziendaValido(codice)) {
        tqSistema::Messaggio(mStruttureMDB::MessaggioCodiceAziendaNonValido(codice), tqSistema::vbExclamation,
                             windowTitle());
        Annulla = true;
        return;
    }
    if (ArchivioAziende::AziendaEsistente(codice)) {
        tqSistema::Messaggio(QStringLiteral("È già stata creata un'azienda con sigla ") + codice + QLatin1Char('.'),
                             tqSistema::vbExclamation, windowTitle());
        Annulla = true;
    }
}

void frmNuovo::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    (void)ArchivioAziende::CreaAzienda(txtSigla->text().trimmed(), txtDenominazione->text(), chkStudio->isChecked());
}
