/*
 * Lays out on disk what the customer card reads before it opens, then records the commands it
 * sends. The constructor prepares the folders first and hooks the dispatcher last; the destructor
 * unhooks it.
 */
#include "FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"

#include <QtTest>

namespace tg = tqGestioneTabelle;

void FinestraRubricaDiProva::PreparaCartelle(AziendaGruppi &a, std::initializer_list<const char *> righe)
{
    a.AziendaDiProva::Azienda::copiaPagine({QStringLiteral("mnuRubrica.HTM")});
    const QString tabelle = a.cartelle.radice() + QStringLiteral("tabelle/");
    QDir().mkpath(tabelle);
    {
        auto c = tg::Connessione::Apri(tabelle + QStringLiteral("Tabelle.db"), true);
        for (const char *sql : {"CREATE TABLE StatiEsteri (Sigla TEXT COLLATE NOCASE, Descrizione TEXT)",
                                "CREATE TABLE Nazioni (Sigla TEXT COLLATE NOCASE, Descrizione TEXT)",
                                "CREATE TABLE CausalePagamento (Sigla TEXT COLLATE NOCASE, Descrizione TEXT)",
                                "CREATE TABLE ComuniCU (ID INTEGER PRIMARY KEY AUTOINCREMENT, CodiceBelfiore TEXT "
                                "COLLATE NOCASE, Descrizione TEXT, Provincia TEXT)"})
            c->Esegui(QString::fromLatin1(sql));
        // Each entry is a whole SQL statement, run once the four tables exist; UTF-8 keeps
        // accented names intact.
        for (const char *sql : righe)
            c->Esegui(QString::fromUtf8(sql));
        c->Chiudi();
    }
    // Opened only after the connection that built the file is closed. A failure ends the test
    // program at once.
    if (!tg::ApriDatabase(0, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), tabelle))
        qFatal("tabelle di codici non aperte");
}

FinestraRubricaDiProva::FinestraRubricaDiProva()
{
    PreparaCartelle(azienda);
    tqComandi::ImpostaEsecutore([this](const QString &chiave, quint8 indice) { comandi.append({chiave, indice}); });
}

FinestraRubricaDiProva::~FinestraRubricaDiProva()
{
    // The hook captures this, so it must not outlive the object whose comandi it fills.
    tqComandi::ImpostaEsecutore(nullptr);
}
