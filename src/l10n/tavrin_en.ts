<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ConnectionErrorScreen</name>
    <message>
        <source>Couldn't connect</source>
        <translation>Couldn't connect</translation>
    </message>
    <message>
        <source>There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.</source>
        <translation>There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>DashboardScreen</name>
    <message>
        <source>Device ID</source>
        <translation>Device ID</translation>
    </message>
</context>
</TS>
