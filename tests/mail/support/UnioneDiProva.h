#pragma once

// The merge of standard documents on a real company: three customers in
// name order, "Alfa Srl" (alfa@example.it), "Beta & Figli" (a certified
// address "beta@PEC.example.it") and "Gamma" (no address), all ticked; a
// standard document whose head holds a byte above 127 as it is, whose body
// holds merge tags, written to the documents folder with its catalogue row;
// and the company's mail through a real SMTP server on loopback (the compose
// step sending as it is). Header only.

#include "support/AziendaPosta.h"
#include "support/ServerSmtpDiProva.h"

#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "invoicing/ServiziFatturazione.h"
#include "mail/ArchivioDocumentiStandard.h"
#include "mail/RegistraPosta.h"
#include "mail/SelezioneClienti.h"
#include "platform/PostaElettronica.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class AziendaUnione : public AziendaPosta
{
public:
    AziendaUnione()
    {
        alfa = cliente({1, QStringLiteral("Alfa Srl"), QStringLiteral("alfa@example.it")});
        beta = cliente({2, QStringLiteral("Beta & Figli"), QStringLiteral("beta@PEC.example.it")});
        gamma = cliente({3, QStringLiteral("Gamma"), QString()});
        seleziona({alfa, beta, gamma});
    }
    ~AziendaUnione()
    {
        if (!m_slotPrima.isNull())
            tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDocumenti,
                                        m_slotPrima.isEmpty() ? QStringLiteral("/") : m_slotPrima);
    }

    // Only these customers ticked.
    void seleziona(const QList<qint32> &id)
    {
        SelezioneClienti::Archivio a(db());
        a.Seleziona({});
        a.ImpostaTutti(false);
        for (const qint32 i : id)
            a.ImpostaFlag(i, true);
    }

    static QByteArray Testa()
    {
        return QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\pard Intestazione \xe8 studio\\par\r\n");
    }
    static QByteArray Corpo()
    {
        return QByteArray("Gentile @001Nominativo,\\par\r\nla sua e-mail \\'e8 @006Email\\par\r\n");
    }
    static QByteArray Coda() { return QByteArray("\\par Firma\r\n}"); }
    static QByteArray Documento() { return Testa() + "[@INIZIODOCUMENTO]" + Corpo() + "[@FINEDOCUMENTO]" + Coda(); }
    // The body merged for one customer.
    static QByteArray CorpoDi(const QByteArray &nome, const QByteArray &email)
    {
        return "Gentile " + nome + ",\\par\r\nla sua e-mail \\'e8 " + email + "\\par\r\n";
    }
    // One customer's copy without its markers, as the e-mail steps write it.
    static QByteArray CopiaDi(const QByteArray &nome, const QByteArray &email)
    {
        return Testa() + CorpoDi(nome, email) + Coda();
    }
    // Its plain text.
    static QString TestoDi(const QString &nome, const QString &email)
    {
        return QStringLiteral("Intestazione è studio\r\nGentile ") + nome + QStringLiteral(",\r\nla sua e-mail è ") +
               email + QStringLiteral("\r\n\r\nFirma");
    }

    // The documents folder with its catalogue; the documents written there.
    QString cartellaDocumenti()
    {
        if (m_doc.isEmpty()) {
            m_doc = cartelle.radice() + QStringLiteral("DOC/");
            QDir().mkpath(m_doc);
            m_slotPrima = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDocumenti, m_doc);
            if (m_slotPrima.isNull())
                m_slotPrima = QStringLiteral("");
            if (!mStruttureMDB::StrutturaCatalogoDocumenti(QStringLiteral("Catalogo")))
                qFatal("catalogo dei documenti non creato");
        }
        return m_doc;
    }
    // A catalogue row and its file; the row's ID.
    qint32 documentoStandard(int numero, const QString &titolo, const QByteArray &contenuto = Documento(),
                             const QString &note = QString())
    {
        const QString cartella = cartellaDocumenti();
        auto catalogo = tqGestioneTabelle::Connessione::Apri(cartella + QStringLiteral("Catalogo.db"));
        catalogo->Esegui(
            QStringLiteral("INSERT INTO CatalogoDocumenti (NumeroOrdine, NomeFile, Note) VALUES (?, ?, ?)"),
            {numero, titolo, note.isNull() ? QVariant() : QVariant(note)});
        const qint32 id = catalogo->Valore(QStringLiteral("SELECT MAX(ID) FROM CatalogoDocumenti")).toInt();
        QFile f(cartella + DocumentiStandard::NomeFile(titolo) + QStringLiteral(".rtf"));
        if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size())
            qFatal("documento standard non scritto");
        return id;
    }

    // The note of a customer (null without a row).
    QVariant nota(qint32 id)
    {
        return db()->Valore(QStringLiteral("SELECT Note FROM RubricaNote WHERE IDRubrica = ? ORDER BY rowid LIMIT 1"),
                            {id});
    }

    qint32 alfa = 0, beta = 0, gamma = 0;

private:
    QString m_doc;
    QString m_slotPrima;
};

// The program's mail (RegistraPosta) through a real SMTP server on loopback;
// the compose step sends each message as it is.
class PostaDiProva
{
public:
    PostaDiProva() : server(ServerSmtpDiProva::Nessuna, false)
    {
        if (!server.avvia())
            qFatal("server SMTP di prova non avviato");
        server.impostazioni().Salva();
        RegistraPosta([](const QString &, std::function<QWidget *(QWidget *)>) {});
        PostaElettronica::ImpostaComposizione([](PostaElettronica::Messaggio &, QWidget *) { return true; });
    }
    ~PostaDiProva()
    {
        PostaElettronica::Ripristina();
        ServiziFatturazione::Ripristina();
    }
    PostaDiProva(const PostaDiProva &) = delete;
    PostaDiProva &operator=(const PostaDiProva &) = delete;

    ServerSmtpDiProva server;
};

inline QString SenzaCr(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}
