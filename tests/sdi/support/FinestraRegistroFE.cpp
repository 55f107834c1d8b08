#include "FinestraRegistroFE.h"

#include "AziendaFE.h"

#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "sdi/frmFatturaElettronica.h"
#include "shell/Avvio.h"

#include <QtTest>

namespace tg = tqGestioneTabelle;

FinestraRegistroFE::FinestraRegistroFE(AziendaFE &azienda) : m_a(azienda)
{
    const QString menu = m_a.cartelle.programma() + QStringLiteral("Menu/");
    QDir().mkpath(menu);
    const QString pagina = QStringLiteral("mnuFatturaElettronica.HTM");
    QFile::remove(menu + pagina);
    if (!QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/") + pagina, menu + pagina))
        qFatal("pagina %s non copiata", qPrintable(pagina));
    mStruttureMDB::StrutturaCatalogoDitte();
    if (!tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo))
        qFatal("catalogo non aperto");
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    editore.setObjectName(QStringLiteral("frmFatturaImmediata"));
}

FinestraRegistroFE::~FinestraRegistroFE()
{
    delete m_w;
}

tqExplorerBar *FinestraRegistroFE::frame() const
{
    return m_w ? m_w->tqExplorerBar1() : nullptr;
}

void FinestraRegistroFE::attendiAvvio()
{
    m_w->show();
    if (!QTest::qWaitFor([this] { return m_w && m_w->tqExplorerBar1()->Inizializzato(); }, 10000))
        qWarning() << "avvio non concluso" << m_a.messaggi.testi();
}

frmFatturaElettronica *FinestraRegistroFE::apri()
{
    m_w = new frmFatturaElettronica;
    attendiAvvio();
    return m_w;
}

frmFatturaElettronica *FinestraRegistroFE::apriNuova(qint32 idFattura, quint8 nModo, bool lEditore)
{
    if (lEditore)
        RegistroFinestreCaricate::Carica(&editore);
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), idFattura);
    mDittaInLinea::ValoreSessione(QStringLiteral("FEApriCreaZip"), nModo);
    m_w = new frmFatturaElettronica;
    m_w->tqExplorerBar1()->AggiungiScheda(false);
    attendiAvvio();
    return m_w;
}

void FinestraRegistroFE::apriScheda(qint32 id)
{
    QVERIFY(frame()->PosizionaRecord(id));
    comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(frame()->Visualizza(), 2);
    QCOMPARE(frame()->IDRecord(), id);
}

void FinestraRegistroFE::comando(const QString &titolo)
{
    frame()->HTMLMenu()->Pagina()->ImpostaTitolo(titolo);
}
