#include "exchange/ImportazioneQuintar.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/ArchivioDatiStudio.h"
#include "database/mStruttureMDB.h"
#include "exchange/TabellaDbf.h"

#include <QDir>
#include <QFile>

namespace tg = tqGestioneTabelle;

namespace ImportazioneQuintar {

namespace {

const QString Origine = QStringLiteral("ImportazioneQuintar");
const QString Nuovo = QStringLiteral("_Velmorasti");

[[noreturn]] void Fallisce(const QString &messaggio)
{
    throw Errore(CodiciErrore::ErroreDatabase, messaggio, Origine);
}

// The sub-folder of that name, in any letter case; "" when missing.
QString Sottocartella(const QString &cartella, const QString &nome)
{
    const QDir d(cartella);
    for (const QString &f : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return d.filePath(f) + QLatin1Char('/');
    return QString();
}

QString Licenze(const QString &radice, const QString &parte)
{
    const QString licenze = Sottocartella(radice, QStringLiteral("LICENZE"));
    return licenze.isEmpty() ? QString() : Sottocartella(licenze, parte);
}

// Deletes the files of the folder whose names begin with prefisso (any letter case).
void EliminaFile(const QString &cartella, const QString &prefisso)
{
    const QDir d(cartella);
    for (const QString &f : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.startsWith(prefisso, Qt::CaseInsensitive))
            QFile::remove(d.filePath(f));
}

} // namespace

QString CartellaDati(const QString &radice)
{
    const QString bas = Licenze(radice, QStringLiteral("BAS"));
    if (bas.isEmpty() || TabellaDbf::TrovaFile(bas, QStringLiteral("PRO0.DBF")).isEmpty())
        return QString();
    return bas;
}

Esito Esegui(const QString &codiceAzienda, const QString &denominazione, const QString &radice,
             const std::function<void(const QString &tabella)> &tabellaInCorso,
             const mImportazione::Avanzamento &avanzamento)
{
    // Every source table is opened before anything is built: a table that
    // cannot be opened stops the run with the company as it was.
    const QString bas = Licenze(radice, QStringLiteral("BAS"));
    const QString dat = Licenze(radice, QStringLiteral("DAT"));
    struct Fonte
    {
        QString nome;
        std::unique_ptr<TabellaDbf> tabella;
    };
    std::vector<Fonte> fonti;
    for (const auto &[nome, cartella] : {std::pair{QStringLiteral("PRO0"), bas}, std::pair{QStringLiteral("CLI0"), bas},
                                         std::pair{QStringLiteral("LIC0"), dat}}) {
        QString motivo;
        auto t = cartella.isEmpty() ? nullptr : TabellaDbf::ApriInCartella(cartella, nome, &motivo);
        if (!t)
            Fallisce(mImportazione::MessaggioDanneggiato(nome));
        fonti.push_back({nome, std::move(t)});
    }

    // The new database beside the company's.
    const QString precedente = tg::Percorso(tg::PercorsoAzienda);
    QString cartella;
    Esito esito;
    try {
        cartella = tg::Percorso(tg::PercorsoDitte) + codiceAzienda + QLatin1Char('/');
        EliminaFile(cartella, Nuovo);
        if (!mStruttureMDB::StrutturaAzienda(codiceAzienda, Nuovo, false))
            Fallisce(QStringLiteral("Impossibile creare l'archivio di importazione."));
        {
            auto db = tg::Connessione::Apri(cartella + Nuovo + QStringLiteral(".db"));
            for (const Fonte &f : fonti) {
                if (tabellaInCorso)
                    tabellaInCorso(mImportazione::TabellaDestinazione(f.nome));
                const mImportazione::Esito e = mImportazione::ImportaTabellaDbf(f.nome, *f.tabella, *db, avanzamento);
                esito.importate += e.importate;
                esito.rifiutate << e.rifiutate;
            }
            // The company row of the new database, in it before it takes the old one's place.
            ArchivioDatiStudio(*db).AggiungiRigaImportazione(codiceAzienda, denominazione);
            db->Chiudi();
        }
        if (!mStruttureMDB::StrutturaAzienda(codiceAzienda, Nuovo, true))
            Fallisce(QStringLiteral("Impossibile completare l'archivio di importazione."));
    } catch (...) {
        if (!cartella.isEmpty())
            EliminaFile(cartella, Nuovo);
        if (!precedente.isEmpty())
            tg::Percorso(tg::PercorsoAzienda, precedente);
        throw;
    }

    // The swap: the old file stays until the new one is in place.
    const QString attuale = cartella + QStringLiteral("Velmorasti.db");
    const QString vecchio = cartella + Nuovo + QStringLiteral("_precedente.db");
    const QString nuovo = cartella + Nuovo + QStringLiteral(".db");
    QFile::remove(vecchio);
    // A journal of the company database: another user is in the middle of a change.
    if (QFile::exists(attuale + QStringLiteral("-journal")) ||
        (QFile::exists(attuale) && !QFile::rename(attuale, vecchio))) {
        EliminaFile(cartella, Nuovo);
        Fallisce(QStringLiteral("Impossibile sostituire l'archivio dell'azienda: potrebbe essere in uso da un altro "
                                "utente."));
    }
    if (!QFile::rename(nuovo, attuale)) {
        QFile::rename(vecchio, attuale);
        EliminaFile(cartella, Nuovo);
        Fallisce(QStringLiteral("Impossibile sostituire l'archivio dell'azienda."));
    }
    EliminaFile(cartella, Nuovo);
    return esito;
}

} // namespace ImportazioneQuintar
