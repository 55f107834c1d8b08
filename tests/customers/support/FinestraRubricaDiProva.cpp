#include "FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "customers/frmRubrica.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"

#include <QtTest>

namespace tg = tqGestioneTabelle;

FinestraRubricaDiProva::FinestraRubricaDiProva()
{
    const QString menu = azienda.cartelle.programma() + QStringLiteral("Menu/");
    QDir().mkpath(menu);
    if (!QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/mnuRubrica.HTM"), menu + "mnuRubrica.HTM"))
        qFatal("pagina della rubrica non copiata");
    // The code tables the card's checks read.
    const QString tabelle = azienda.cartelle.radice() + QStringLiteral("tabelle/");
    QDir().mkpath(tabelle);
    {
        auto c = tg::Connessione::Apri(tabelle + QStringLiteral("Tabelle.db"), true);
        for (const char *sql : {"CREATE TABLE StatiEsteri (Sigla TEXT COLLATE NOCASE, Descrizione TEXT)",
                                "CREATE TABLE Nazioni (Sigla TEXT COLLATE NOCASE, Descrizione TEXT)",
                                "CREATE TABLE CausalePagamento (Sigla TEXT COLLATE NOCASE, Descrizione TEXT)",
                                "CREATE TABLE ComuniCU (ID INTEGER PRIMARY KEY AUTOINCREMENT, CodiceBelfiore TEXT "
                                "COLLATE NOCASE, Descrizione TEXT, Provincia TEXT)"})
            c->Esegui(QString::fromLatin1(sql));
        c->Chiudi();
    }
    if (!tg::ApriDatabase(0, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), tabelle))
        qFatal("tabelle di codici non aperte");
    m_ambiente = std::make_unique<AmbienteFinestre>();
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    tqComandi::ImpostaEsecutore([this](const QString &chiave, quint8 indice) { comandi.append({chiave, indice}); });
}

FinestraRubricaDiProva::~FinestraRubricaDiProva()
{
    delete m_w;
    tqComandi::ImpostaEsecutore(nullptr);
    m_ambiente.reset();
}

frmRubrica *FinestraRubricaDiProva::apri()
{
    m_w = new frmRubrica;
    m_w->show();
    if (!QTest::qWaitFor([this] { return m_w->tqExplorerBar1()->Inizializzato(); }, 10000))
        qWarning() << "avvio non concluso" << azienda.messaggi.testi();
    azienda.messaggi.azzera();
    return m_w;
}

void FinestraRubricaDiProva::comando(const QString &link)
{
    m_w->tqExplorerBar1()->HTMLMenu()->Pagina()->ImpostaTitolo(link);
}

bool FinestraRubricaDiProva::posiziona(qint32 id)
{
    return m_w->tqExplorerBar1()->PosizionaRecord(id);
}
