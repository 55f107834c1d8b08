#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The customer's own record as the customer card shows it: the row of
// Rubrica with its annotation (RubricaNote) and its invoicing suspension
// (RubricaVarie). Missing texts are empty, a missing date is a null QDate.
struct SchedaCliente
{
    qint32 id = 0;
    qint64 codice = 0;
    QString titoloCortesia;
    QString ragioneSociale;
    QString codiceFiscale;
    QString partitaIva;
    QString email;
    QString statoEstero;
    QString ipa;
    QString feDestinatario;
    QString fePec;
    QString feRiferimentoAmministrazione;
    // Rubrica.FEModalita; -1 when missing.
    int feModalita = -1;
    bool inserisciNote = false;
    bool escludiComunicazione = false;
    bool clientePrivato = false;
    QString codSiglaIvaEsenzione; // trimmed of blanks
    QString descrizioneEsenzione;
    QString protocolloEsenzione;
    QString progressivoEsenzione;
    QString annoEsenzione;
    QDate dataEsenzione;
    QString tipoRitAcconto;
    Currency alqRitAcconto; // 0 when missing

    // RubricaNote: the annotation, when the customer has one.
    std::optional<QString> note;
    // RubricaVarie: the suspension row, when the customer has one.
    struct Sospensione
    {
        bool bloccaFatturazione = false;
        QDate dataBlocco;
        QString note;
    };
    std::optional<Sospensione> sospensione;
};

// What the customer card reads of one company database: the code proposed
// for a new customer and the customer's record. Every
// value is a bound parameter. Database failures come out as the data layer's
// Errore.
class ArchivioRubrica
{
public:
    explicit ArchivioRubrica(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The highest customer code plus one, whatever gaps lie below; 1 when
    // there is no customer.
    qint64 ProssimoCodice();

    // The customer of that Id with its annotation and suspension, read
    // together; nothing when the customer is not there (deleted meanwhile).
    std::optional<SchedaCliente> Leggi(qint32 id);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
