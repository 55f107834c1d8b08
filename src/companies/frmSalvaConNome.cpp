#include "companies/frmSalvaConNome.h"

#include "common/tqSistema.h"
#include "companies/ArchivioAziende.h"
#include "database/CatalogoAziende.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "framework/tqExplorerBar.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

frmSalvaConNome::frmSalvaConNome(QWidget *parent)
    : FinestraSchedaAzienda(QStringLiteral("frmSalvaConNome"), ArchivioAziende::TitoloSalvaConNome, 9000, 4800, parent)
{
    m_etcLabel0 = etichetta(QStringLiteral("etcLabel0"), QString());
    m_griglia->addWidget(m_etcLabel0, 0, 0, 1, 2);
    m_griglia->addWidget(etichetta(QStringLiteral("etcLabel2"), QStringLiteral("verrà duplicata con un'altra sigla.")),
                         1, 0, 1, 2);
    m_griglia->addWidget(etichetta(QStringLiteral("etcLabel3"), QStringLiteral("Inserire la nuova sigla")), 2, 0);
    txtSigla = new QLineEdit(m_card);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    txtSigla->setMaxLength(CatalogoAziende::LunghezzaCodice);
    LegaSigla(txtSigla);
    m_griglia->addWidget(txtSigla, 2, 1);
    m_etcLabel5 =
        etichetta(QStringLiteral("etcLabel5"), QStringLiteral("Attendere prego, duplicazione studio in corso....."));
    m_etcLabel5->setVisible(false);
    m_griglia->addWidget(m_etcLabel5, 3, 0, 1, 2);
    m_griglia->setColumnStretch(1, 1);
    m_griglia->setRowStretch(4, 1);
    creaFrame();
}

void frmSalvaConNome::InizializzaForm(QString &, quint8 &nInput)
{
    nInput = 1;
    m_etcLabel0->setText(mDittaInLinea::CodiceAziendaInLinea() + QStringLiteral(" - ") +
                         mDittaInLinea::NomeAziendaInLinea());
}

void frmSalvaConNome::InizializzaInput(DatiScheda &aDati)
{
    aDati[0].ControlloAssociato(txtSigla);
    aDati[0].Etichetta(QStringLiteral("Nuova sigla"));
    aDati[0].TipoInput(cDato::InputCodice);
    aDati[0].LunghezzaMassima(CatalogoAziende::LunghezzaCodice);
    aDati[0].Maiuscolo(true);
    aDati[0].Obbligatorio(true);
}

void frmSalvaConNome::SchedaValidate(DatiScheda &, bool &Annulla, quint8)
{
    const QString codice = txtSigla->text().trimmed();
    // The code names the copy's folder: one that cannot is refused here.
    if (!codice.isEmpty() && !mStruttureMDB::CodiceAziendaValido(codice)) {
        tqSistema::Messaggio(mStruttureMDB::MessaggioCodiceAziendaNonValido(codice), tqSistema::vbExclamation,
                             windowTitle());
        Annulla = true;
        return;
    }
    if (ArchivioAziende::SiglaOccupata(codice)) {
        tqSistema::Messaggio(QStringLiteral("Sigla azienda già esistente!"), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
    }
}

void frmSalvaConNome::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    m_etcLabel5->setVisible(true);
    QCoreApplication::processEvents();
    (void)ArchivioAziende::DuplicaAzienda(txtSigla->text().trimmed());
    m_etcLabel5->setVisible(false);
}
